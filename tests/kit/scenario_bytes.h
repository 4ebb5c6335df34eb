#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessary::test {

// One section of chunk data: its four-byte name, the length of `data` and the data.
std::string Section(const std::string& name, const std::string& data);
// The "DIM " section of a map of that many tiles across and down.
std::string DimSection(int width, int height);

// A little-endian 16-bit number, as the sections hold positions and tile numbers.
std::string U16(std::uint32_t value);
// The bytes as lower-case hexadecimal digits, two a byte, as digests and keys are written.
std::string Hex(const std::string& bytes);
// `length` bytes counting 0, 1, 2, ... (modulo 251), so a misplaced piece shows.
std::string Numbered(std::size_t length);
// Exactly `length` bytes of `pattern` repeated; empty for a non-positive length or an empty
// pattern.
std::string RepeatFill(std::int32_t length, const std::string& pattern);

// The 32 bytes of an MPQ archive header with the given header size and format version, and
// every offset and count zero.
std::string MpqHeaderBytes(std::uint32_t headerSize, std::uint32_t version);

} // namespace tessary::test
