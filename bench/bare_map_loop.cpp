// tessary-bench-bare-map-loop FILE...: the simplest program that reads every map it is given,
// the floor a batch over many maps is measured against. One thread, the archive library in this
// process: an archive (any name but *.chk) is opened read-only, its "staredit\scenario.chk" read
// whole; a raw .chk file is read whole; then the sections are walked (a name of 4 bytes and a
// length of 4 bytes each, a length past the end taking the rest). Prints the count of maps read,
// of maps that could not be read, of sections, and the seconds the loop took.
//
// Self-contained on purpose: it uses nothing of the product or of the other benchmarks, so a
// change there cannot make the floor move.

#include <StormLib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool EndsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::strlen(tail);
    if (text.size() < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[text.size() - n + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != tail[i]) {
            return false;
        }
    }
    return true;
}

bool ReadRaw(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool ReadFromArchive(const std::string& path, std::string& bytes) {
    HANDLE archive = nullptr;
    if (!SFileOpenArchive(path.c_str(), 0, STREAM_FLAG_READ_ONLY, &archive)) {
        return false;
    }
    bool ok = false;
    HANDLE file = nullptr;
    if (SFileOpenFileEx(archive, "staredit\\scenario.chk", SFILE_OPEN_FROM_MPQ, &file)) {
        DWORD high = 0;
        const DWORD size = SFileGetFileSize(file, &high);
        if (size != SFILE_INVALID_SIZE && high == 0) {
            bytes.resize(size);
            DWORD got = 0;
            ok = SFileReadFile(file, bytes.data(), size, &got, nullptr) && got == size;
        }
        SFileCloseFile(file);
    }
    SFileCloseArchive(archive);
    return ok;
}

std::size_t CountSections(const std::string& chunk) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (chunk.size() - at >= 8) {
        std::uint32_t length = 0;
        std::memcpy(&length, chunk.data() + at + 4, 4);
        at += 8;
        ++count;
        const std::int32_t declared = static_cast<std::int32_t>(length);
        if (declared < 0 || static_cast<std::size_t>(declared) > chunk.size() - at) {
            break;
        }
        at += static_cast<std::size_t>(declared);
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: tessary-bench-bare-map-loop FILE...\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::size_t read = 0, failed = 0, sections = 0;
    std::string bytes;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        bytes.clear();
        if (EndsWith(path, ".chk") ? ReadRaw(path, bytes) : ReadFromArchive(path, bytes)) {
            ++read;
            sections += CountSections(bytes);
        } else {
            ++failed;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("maps %zu\nfailed %zu\nsections %zu\nseconds %.6f\n", read, failed, sections,
                took.count());
    return failed == 0 ? 0 : 1;
}
