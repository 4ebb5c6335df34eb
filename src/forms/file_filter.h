#pragma once

#include <cstddef>
#include <string>

namespace tessary {

// The entry of a file dialog filter list ("desc|pattern;pattern|desc|pattern"), counted from 1,
// whose patterns match `path`'s ending ("*.scx" matches "Map.SCX"); 0 when none does.
std::size_t FilterIndexFor(const std::string& filter, const std::string& path);

} // namespace tessary
