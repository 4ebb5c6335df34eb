#pragma once

#include "interfaces/file_system.h"

#include <cstdint>
#include <string>

namespace tessary {

inline constexpr std::size_t kMpqSearchStep = 1u << 20; // 1 MiB between window starts
inline constexpr std::size_t kMpqWindowOverlap = 32;    // a header never straddles unseen
inline constexpr std::size_t kMpqWindowSize = kMpqSearchStep + kMpqWindowOverlap;

// The 0-based offset of the first valid MPQ header (signature "MPQ\x1A", header size of 32 or
// more, format version 0) anywhere in the file, or -1 when there is none or the path names no
// file. Holds at most one window of the file in memory.
std::int32_t FindMpqHeader(FileSystem& fs, const std::string& path);

// The same test over one window of bytes in memory: the 0-based offset of the first valid
// header within it, or -1.
std::int64_t FindMpqHeaderInWindow(const std::string& window);

} // namespace tessary
