#include "scenario/byte_codec.h"

#include <cmath>

namespace tessary {

double BytesToNum(const std::string& text, std::int32_t start, std::int32_t count) {
    double result = 0;
    double weight = 1;
    for (std::int64_t i = 0; i < count; ++i, weight *= 256) {
        const std::int64_t position = static_cast<std::int64_t>(start) + i;
        if (position >= 1 && position <= static_cast<std::int64_t>(text.size())) {
            // A zero byte adds nothing, even where the weight has run past a double's range.
            const auto byte =
                static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]);
            if (byte != 0) {
                result += byte * weight;
            }
        }
        // Once past the end on the right, no later term can add anything.
        if (position >= static_cast<std::int64_t>(text.size())) {
            break;
        }
    }
    return result;
}

std::string NumToBytes(double value, std::int32_t first, std::int32_t count) {
    std::string out;
    if (count <= 0 || !std::isfinite(value)) {
        return out;
    }
    out.reserve(static_cast<std::size_t>(count));
    // Work on the two's complement bit pattern of floor(value): exact for every value a 64-bit
    // integer holds, and a byte beyond the 8th repeats the sign.
    const double whole = std::floor(value);
    std::int64_t bits = 0;
    if (whole >= 9.2e18) {
        bits = INT64_MAX;
    } else if (whole <= -9.2e18) {
        bits = INT64_MIN;
    } else {
        bits = static_cast<std::int64_t>(whole);
    }
    for (std::int64_t i = first; i < static_cast<std::int64_t>(first) + count; ++i) {
        unsigned char byte = 0;
        if (i < 0) {
            byte = 0; // a whole number has no bytes below position 0
        } else if (i < 8) {
            byte = static_cast<unsigned char>((static_cast<std::uint64_t>(bits) >> (8 * i)) & 0xFF);
        } else {
            byte = bits < 0 ? 0xFF : 0x00;
        }
        out.push_back(static_cast<char>(byte));
    }
    return out;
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

} // namespace tessary
