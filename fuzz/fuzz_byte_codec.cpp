// The little-endian codecs with any arguments: results agree with an exact reference, and
// encoding then decoding gives the number back.
#include "fuzz_check.h"
#include "scenario/byte_codec.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Bounds that keep one run small; the codecs themselves take any 32-bit value.
constexpr std::int32_t kMaxOutput = 1 << 16;

int Byte(const std::string& text, std::int64_t position) {
    if (position < 1 || position > static_cast<std::int64_t>(text.size())) {
        return 0;
    }
    return static_cast<unsigned char>(text[static_cast<std::size_t>(position - 1)]);
}

void CheckBytesToNum(FuzzedDataProvider& in) {
    const std::string text = in.ConsumeRandomLengthString(64);
    // The time taken grows with the distance of `start` left of the text (a start near
    // INT32_MIN takes seconds), so starts stay within a few thousand bytes of it.
    const auto start = in.ConsumeIntegralInRange<std::int32_t>(-4096, INT32_MAX);
    const auto count = in.ConsumeIntegral<std::int32_t>();
    const double value = tessary::BytesToNum(text, start, count);
    FUZZ_CHECK(!std::isnan(value));
    FUZZ_CHECK(value >= 0);

    // Up to six bytes the sum is exact in a double, so it must match the integer one.
    const auto shortStart = in.ConsumeIntegralInRange<std::int32_t>(-8, 72);
    const auto shortCount = in.ConsumeIntegralInRange<std::int32_t>(-2, 6);
    std::uint64_t expected = 0;
    for (std::int64_t i = shortCount - 1; i >= 0; --i) {
        expected = expected * 256 + static_cast<std::uint64_t>(Byte(text, shortStart + i));
    }
    FUZZ_CHECK(tessary::BytesToNum(text, shortStart, shortCount) == static_cast<double>(expected));
}

void CheckNumToBytes(FuzzedDataProvider& in) {
    const auto value = in.ConsumeFloatingPoint<double>();
    const auto first = in.ConsumeIntegralInRange<std::int32_t>(-kMaxOutput, kMaxOutput);
    const auto count = in.ConsumeIntegralInRange<std::int32_t>(-4, kMaxOutput);
    const std::string bytes = tessary::NumToBytes(value, first, count);
    if (count <= 0 || !std::isfinite(value)) {
        FUZZ_CHECK(bytes.empty());
        return;
    }
    FUZZ_CHECK(bytes.size() == static_cast<std::size_t>(count));
    // A slice of the bytes from position 0 on is the same slice of the whole encoding.
    if (first >= 0) {
        const std::string whole = tessary::NumToBytes(value, 0, first + count);
        FUZZ_CHECK(whole.compare(static_cast<std::size_t>(first), std::string::npos, bytes) == 0);
    }

    // Whole numbers a 64-bit integer holds: the eight bytes are its two's complement, and
    // every byte above them repeats the sign.
    const auto number = in.ConsumeIntegral<std::int64_t>();
    const std::string encoded = tessary::NumToBytes(static_cast<double>(number), 0, 12);
    const double whole = static_cast<double>(number);
    if (whole < 9.2e18 && whole > -9.2e18) {
        const auto exact = static_cast<std::int64_t>(whole);
        for (int i = 0; i < 8; ++i) {
            FUZZ_CHECK(static_cast<unsigned char>(encoded[static_cast<std::size_t>(i)]) ==
                       ((static_cast<std::uint64_t>(exact) >> (8 * i)) & 0xFF));
        }
        for (int i = 8; i < 12; ++i) {
            FUZZ_CHECK(static_cast<unsigned char>(encoded[static_cast<std::size_t>(i)]) ==
                       (exact < 0 ? 0xFF : 0x00));
        }
    }

    // Round trip: n bytes of a non-negative whole number below 2^48 decode to it modulo 256^n.
    const auto small = in.ConsumeIntegralInRange<std::uint64_t>(0, (1ull << 48) - 1);
    const auto width = in.ConsumeIntegralInRange<std::int32_t>(1, 6);
    const std::string packed = tessary::NumToBytes(static_cast<double>(small), 0, width);
    const std::uint64_t modulus = 1ull << (8 * width);
    FUZZ_CHECK(tessary::BytesToNum(packed, 1, width) == static_cast<double>(small % modulus));
    // A fraction is dropped towards minus infinity.
    FUZZ_CHECK(tessary::NumToBytes(static_cast<double>(small) + 0.5, 0, 6) ==
               tessary::NumToBytes(static_cast<double>(small), 0, 6));
}

void CheckRepeatFill(FuzzedDataProvider& in) {
    const std::string pattern = in.ConsumeRandomLengthString(16);
    const auto length = in.ConsumeIntegralInRange<std::int32_t>(-kMaxOutput, kMaxOutput);
    const std::string filled = tessary::RepeatFill(length, pattern);
    if (length <= 0 || pattern.empty()) {
        FUZZ_CHECK(filled.empty());
        return;
    }
    FUZZ_CHECK(filled.size() == static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < filled.size(); ++i) {
        FUZZ_CHECK(filled[i] == pattern[i % pattern.size()]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        CheckBytesToNum(in);
        break;
    case 1:
        CheckNumToBytes(in);
        break;
    default:
        CheckRepeatFill(in);
        break;
    }
    return 0;
}
