#include "platform/png_encoder.h"

#include <zlib.h>

#include <cstdint>

namespace tessary {

namespace {

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void AppendChunk(std::string& out, const char (&type)[5], const std::string& data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    const auto crc =
        crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::string EncodePng(const RgbaImage& image) {
    const auto width = static_cast<std::uint32_t>(image.Width());
    const auto height = static_cast<std::uint32_t>(image.Height());

    // Each row is preceded by its filter type, 0 (none): the pictures are flat colour areas,
    // which deflate packs well as they are.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::string raw;
    raw.reserve((rowBytes + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(image.Row(static_cast<int>(y))), rowBytes);
    }
    uLongf packedLength = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedLength, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedLength,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  6) != Z_OK) {
        return {};
    }
    packed.resize(packedLength);

    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    header += '\x08';               // bits per channel
    header += '\x06';               // RGBA
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace

    std::string png = "\x89PNG\r\n\x1a\n";
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});
    return png;
}

} // namespace tessary
