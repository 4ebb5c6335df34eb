#include "bench_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tessary::bench {

namespace fs = std::filesystem;

std::string MapsDir() {
    const char* chosen = std::getenv("TESSARY_BENCH_MAPS");
    const std::string dir = chosen != nullptr && *chosen != '\0' ? chosen : TESSARY_BENCH_MAPS_DIR;
    std::error_code ec;
    return fs::is_directory(dir, ec) ? dir : std::string();
}

std::vector<std::string> AllMaps() {
    std::vector<std::string> maps;
    const std::string dir = MapsDir();
    if (dir.empty()) {
        return maps;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".scm" || ext == ".scx" || ext == ".chk") {
            maps.push_back(entry.path().string());
        }
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

std::vector<std::string> LargestMaps() {
    std::vector<std::string> maps = AllMaps();
    std::stable_sort(maps.begin(), maps.end(), [](const std::string& a, const std::string& b) {
        return fs::file_size(a) > fs::file_size(b);
    });
    if (maps.size() > 4) {
        maps.resize(4);
    }
    return maps;
}

std::string BaseName(const std::string& path) {
    return fs::path(path).filename().string();
}

ScratchDir::ScratchDir() {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("tessary-bench-" + std::to_string(seed()));
        std::error_code ec;
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch folder");
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void CopyWhole(const std::string& from, const std::string& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
}

std::size_t PeakRssBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

std::size_t CurrentRssBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

std::string HelperPath() {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    return (self.parent_path() / "tessary-archive-helper").string();
}

} // namespace tessary::bench
