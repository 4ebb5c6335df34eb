#pragma once

#include "kit/temp_dir.h"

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

// Scratch folders and whole-file reads and writes come from the test kit.
using test::CopyWritable;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// The peak resident set of this process so far, in bytes.
std::size_t PeakRssBytes();
// The resident set now, in bytes.
std::size_t CurrentRssBytes();

// The archive helper beside the benchmark programs.
std::string HelperPath();

} // namespace tessary::bench
