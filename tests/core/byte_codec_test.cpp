/*
 * Checks the conversions between numbers and little-endian byte strings, and the pattern repeater,
 * against literal results. Bytes builds the raw strings for both directions, and the conversion
 * tests loop over tables that mix plain values with out-of-range positions and counts. Those edge
 * rows expect zero or an empty string, not an error.
 */
#include "scenario/byte_codec.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) {
        // push_back stores zero bytes too, which a std::string made from a plain literal would
        // lose at the first NUL.
        s.push_back(static_cast<char>(v));
    }
    return s;
}

struct BytesToNumCase {
    std::string text;
    // Counts from 1. With start -1 and count 4 the terms fall on positions -1, 0, 1 and 2, so 0x01
    // is term 2 and weighs 65536.
    std::int32_t start;
    std::int32_t count;
    double expected;
};

TEST(BytesToNum, ReadsLittleEndianWithMissingBytesAsZero) {
    const std::vector<BytesToNumCase> cases = {
        {Bytes({0x02, 0x01}), 1, 4, 258}, // bytes past the end count as zero
        {Bytes({0x02, 0x01}), 1, 0, 0},   // no count, no number
        {Bytes({0x02, 0x01}), 1, -3, 0},
        {Bytes({0x40, 0x00, 0x40, 0x00}), 3, 2, 64},
        {Bytes({0x05, 0x07}), 0, 2, 5 * 256}, // weight follows the term, not the position
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 1, 4, 4294967295.0}, // never negative
        {"", 1, 4, 0},
        {Bytes({0x01}), 5, 4, 0},
        {Bytes({0x01, 0x02, 0x03}), -1, 4, 1 * 65536.0 + 2 * 16777216.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BytesToNum(c.text, c.start, c.count), c.expected)
            << "start " << c.start << " count " << c.count;
    }
}

struct NumToBytesCase {
    double value;
    // Counts from 0, unlike start above: 0x030201 with first 1 skips 0x01.
    std::int32_t first;
    std::int32_t count;
    std::string expected;
};

TEST(NumToBytes, WritesLowByteFirstAndTwosComplement) {
    const std::vector<NumToBytesCase> cases = {
        {258, 0, 4, Bytes({0x02, 0x01, 0x00, 0x00})},
        {-2, 0, 4, Bytes({0xFE, 0xFF, 0xFF, 0xFF})},
        {-1, 0, 4, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
        {258, 0, 0, ""},
        {258, 0, -1, ""},
        {0x030201, 1, 2, Bytes({0x02, 0x03})},
        {258.75, 0, 2, Bytes({0x02, 0x01})}, // a fraction gives the bytes of its floor
        {2147483648.0, 0, 4, Bytes({0x00, 0x00, 0x00, 0x80})},
        {3, 0, 10, Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumToBytes(c.value, c.first, c.count), c.expected) << "value " << c.value;
    }
}

TEST(RepeatFill, RepeatsAndCutsThePattern) {
    // The count is a length in bytes, not a number of repeats.
    EXPECT_EQ(RepeatFill(5, "AB"), "ABABA");
    EXPECT_EQ(RepeatFill(0, "AB"), "");
    EXPECT_EQ(RepeatFill(-4, "AB"), "");
    EXPECT_EQ(RepeatFill(3, ""), "");
    EXPECT_EQ(RepeatFill(4, Bytes({0x10, 0x00})), Bytes({0x10, 0x00, 0x10, 0x00}));
}

} // namespace
} // namespace tessary
