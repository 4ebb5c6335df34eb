#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessary::bench {

// The folder of real maps ($TESSARY_BENCH_MAPS when set); empty when it is missing.
std::string MapsDir();
// Every scenario file of the maps folder, sorted by name.
std::vector<std::string> AllMaps();
// The four largest maps of the folder, by file size, largest first.
std::vector<std::string> LargestMaps();
// The file name without its folder, for benchmark labels.
std::string BaseName(const std::string& path);

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadWhole(const std::string& path);
void WriteWhole(const std::string& path, const std::string& bytes);
void CopyWhole(const std::string& from, const std::string& to);

// The peak resident set of this process so far, in bytes.
std::size_t PeakRssBytes();
// The resident set now, in bytes.
std::size_t CurrentRssBytes();

// The archive helper beside the benchmark programs.
std::string HelperPath();

} // namespace tessary::bench
