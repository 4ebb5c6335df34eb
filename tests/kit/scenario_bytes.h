#pragma once

#include <cstdint>
#include <string>

namespace tessary::test {

// One section of chunk data: its four-byte name, the length of `data` and the data.
std::string Section(const std::string& name, const std::string& data);
// The "DIM " section of a map of that many tiles across and down.
std::string DimSection(int width, int height);

// The 32 bytes of an MPQ archive header with the given header size and format version, and
// every offset and count zero.
std::string MpqHeaderBytes(std::uint32_t headerSize, std::uint32_t version);

} // namespace tessary::test
