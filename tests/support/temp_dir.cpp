/*
 * Provides the tests' temporary folders, whole-file reading and writing, and the list of real
 * scenario files. A folder belongs to its TempDir object, so paths obtained from it are good only
 * while that object lives. The map functions give empty results when the maps folder is absent,
 * which lets callers tell that case from an error.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tessary::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("tessary-test-" + std::to_string(rd()));
        // create_directory returns false when the folder already exists, so a name in use leads to
        // another random one instead of a shared folder.
        if (std::filesystem::create_directory(candidate)) {
            // The canonical form has symbolic links resolved, so it can be compared with paths a
            // program reports.
            path_ = std::filesystem::canonical(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken away the folder's write permission, which would block the removal. The
    // error code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CopyFileBytes(const std::string& from, const std::string& to) {
    WriteFileBytes(to, ReadFileBytes(from));
}

std::string MapsDir() {
    std::error_code ec;
    if (std::filesystem::is_directory(TESSARY_TEST_MAPS_DIR, ec)) {
        return TESSARY_TEST_MAPS_DIR;
    }
    return {};
}

std::vector<std::string> RealMaps() {
    std::vector<std::string> maps;
    const std::string dir = MapsDir();
    if (dir.empty()) {
        return maps;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto ext = entry.path().extension().string();
        if (ext == ".scm" || ext == ".scx" || ext == ".chk") {
            maps.push_back(entry.path().string());
        }
    }
    // Directory iteration has no fixed order; sorting makes runs repeatable.
    std::sort(maps.begin(), maps.end());
    return maps;
}

} // namespace tessary::test
