// The archive search over files built from the input, compared with a plain scan of the whole
// file. Some files are padded so that candidates fall around the edges of the 1 MiB windows.
#include "fuzz_check.h"
#include "platform/system_services.h"
#include "scenario/mpq_header.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The first offset holding "MPQ\x1A", a header size of 32 or more and format version 0, with
// all 14 bytes examined inside the file; -1 when there is none.
std::int64_t ReferenceScan(const std::string& file) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(file[at]); };
    const char* const begin = file.data();
    for (std::size_t p = 0; p + 14 <= file.size(); ++p) {
        // Skips ahead to the next 'M' only to keep multi-megabyte files quick.
        const void* next = std::memchr(begin + p, 'M', file.size() - 13 - p);
        if (next == nullptr) {
            break;
        }
        p = static_cast<std::size_t>(static_cast<const char*>(next) - begin);
        if (byte(p + 1) != 'P' || byte(p + 2) != 'Q' || byte(p + 3) != 0x1A) {
            continue;
        }
        const std::uint32_t headerSize = byte(p + 4) | byte(p + 5) << 8 | byte(p + 6) << 16 |
                                         static_cast<std::uint32_t>(byte(p + 7)) << 24;
        const std::uint32_t version = byte(p + 12) | byte(p + 13) << 8;
        if (headerSize >= 32 && version == 0) {
            return static_cast<std::int64_t>(p);
        }
    }
    return -1;
}

// Puts in front of the input nothing, or enough bytes to move the input's start to a little
// before or after a window boundary, filled with a byte that may itself be a signature piece.
// The buffer is reused: fresh megabytes for every run would cost more than the search.
void AddPadding(FuzzedDataProvider& in, std::string& file) {
    file.clear();
    // Most files are the input alone: they run hundreds of times faster than padded ones.
    const auto kind = in.ConsumeIntegralInRange<int>(0, 7);
    if (kind < 6) {
        return;
    }
    const auto boundary =
        static_cast<std::size_t>(in.ConsumeIntegralInRange<int>(1, 2)) * tessary::kMpqSearchStep;
    const auto shift = in.ConsumeIntegralInRange<int>(-40, 40);
    const std::size_t length = boundary + static_cast<std::size_t>(shift);
    file.assign(length, static_cast<char>(in.ConsumeIntegral<std::uint8_t>()));
    if (kind == 7) {
        // A decoy: a signature with a bad version just before the boundary.
        const std::string decoy("MPQ\x1A\x20\0\0\0\0\0\0\0\1\0", 14);
        file.replace(length - 20, decoy.size(), decoy);
    }
}

const std::string& TempPath() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string p = std::string(folder && *folder ? folder : "/tmp") + "/mpq-header-fuzz-" +
                        std::to_string(::getpid()) + ".bin";
        return p;
    }();
    return path;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    FUZZ_CHECK(fd >= 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        FUZZ_CHECK(n > 0);
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    static std::string file;
    AddPadding(in, file);
    const std::string body = in.ConsumeRemainingBytesAsString();
    file += body;

    // One window in memory: the same rule, judged on the bytes given.
    FUZZ_CHECK(tessary::FindMpqHeaderInWindow(body) == ReferenceScan(body));

    WriteWhole(TempPath(), file);
    tessary::SystemFileSystem fs;
    const std::int32_t found = tessary::FindMpqHeader(fs, TempPath());
    const std::int64_t expected = ReferenceScan(file);
    if (found != expected) {
        std::fprintf(stderr, "file of %zu bytes: found %d, expected %lld\n", file.size(), found,
                     static_cast<long long>(expected));
    }
    FUZZ_CHECK(found == expected);
    return 0;
}
