#pragma once

#include <cstdint>
#include <string>

// Little-endian number codecs over byte strings (one char per byte). Positions count from 1,
// and a position outside the string counts as a zero byte.
namespace tessary {

// Sum of byte(start + i) * 256^i for i in 0..count-1; never negative.
double BytesToNum(const std::string& text, std::int32_t start, std::int32_t count);

// Bytes first..first+count-1 of floor(value), low byte first; negative values give two's
// complement.
std::string NumToBytes(double value, std::int32_t first, std::int32_t count);

// Exactly `length` bytes of `pattern` repeated; empty for a non-positive length or an empty
// pattern.
std::string RepeatFill(std::int32_t length, const std::string& pattern);

} // namespace tessary
