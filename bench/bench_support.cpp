#include "bench_support.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tessary::bench {

namespace fs = std::filesystem;

std::string MapsDir() {
    const char* chosen = std::getenv("TESSARY_BENCH_MAPS");
    const std::string dir = chosen != nullptr && *chosen != '\0' ? chosen : TESSARY_BENCH_MAPS_DIR;
    std::error_code ec;
    return fs::is_directory(dir, ec) ? dir : std::string();
}

std::vector<std::string> AllMaps() {
    return test::ScenarioFilesIn(MapsDir());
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
