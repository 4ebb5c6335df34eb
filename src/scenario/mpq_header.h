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

// The same search for code that acts on the answer: `offset` is -1 when there is no header or
// no file, and a file that is there but cannot be opened or read is a failure, not "no header"
// (an archive taken for chunk data, or replaced by a new archive, would lose the map).
Status SearchMpqHeader(FileSystem& fs, const std::string& path, std::int32_t& offset);

// The same test over one window of bytes in memory: the 0-based offset of the first valid
// header within it, or -1.
std::int64_t FindMpqHeaderInWindow(const std::string& window);

} // namespace tessary
