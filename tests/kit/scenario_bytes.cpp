/*
 * Builds scenario sections, numbers and an archive header as byte strings for tests, with numbers
 * written through NumToBytes.
 */
#include "kit/scenario_bytes.h"

#include "scenario/byte_codec.h"

namespace tessary::test {

std::string Section(const std::string& name, const std::string& data) {
    return name + NumToBytes(static_cast<double>(data.size()), 0, 4) + data;
}

std::string DimSection(int width, int height) {
    return Section("DIM ", NumToBytes(width, 0, 2) + NumToBytes(height, 0, 2));
}

std::string U16(std::uint32_t value) {
    return NumToBytes(value, 0, 2);
}

std::string Numbered(std::size_t length) {
    std::string data(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        // Repeating after 251 keeps blocks of 256 from looking alike: byte 256 is 5, not 0.
        data[i] = static_cast<char>(i % 251);
    }
    return data;
}

// Comes to 32 bytes, 4 + 4 + 4 + 2 + 18, whatever headerSize claims.
std::string MpqHeaderBytes(std::uint32_t headerSize, std::uint32_t version) {
    return std::string("MPQ\x1A", 4) + NumToBytes(headerSize, 0, 4) + NumToBytes(0, 0, 4) +
           NumToBytes(version, 0, 2) + std::string(18, '\0');
}

} // namespace tessary::test
