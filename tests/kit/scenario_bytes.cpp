#include "kit/scenario_bytes.h"

#include "scenario/little_endian.h"

namespace tessary::test {

std::string Section(const std::string& name, const std::string& data) {
    return name + little_endian::Bytes32(data.size()) + data;
}

std::string DimSection(int width, int height) {
    return Section("DIM ", little_endian::Bytes16(width) + little_endian::Bytes16(height));
}

std::string U16(std::uint32_t value) {
    return little_endian::Bytes16(value);
}

std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        text += kDigits[static_cast<unsigned char>(c) >> 4];
        text += kDigits[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

std::string Numbered(std::size_t length) {
    std::string data(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        // Repeating after 251 keeps blocks of 256 from looking alike: byte 256 is 5, not 0.
        data[i] = static_cast<char>(i % 251);
    }
    return data;
}

std::string MpqHeaderBytes(std::uint32_t headerSize, std::uint32_t version) {
    return std::string("MPQ\x1A", 4) + little_endian::Bytes32(headerSize) +
           little_endian::Bytes32(0) + little_endian::Bytes16(version) + std::string(18, '\0');
}

std::string RepeatFill(std::int32_t length, const std::string& pattern) {
    std::string out;
    if (length <= 0 || pattern.empty()) {
        return out;
    }
    out.resize(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = pattern[i % pattern.size()];
    }
    return out;
}

} // namespace tessary::test
