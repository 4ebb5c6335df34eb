// Inputs the fuzz targets found, kept so the faults stay fixed.
#include "scenario/byte_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tessary {
namespace {

// A start far left of the text gives the text's bytes weights beyond a double's range. A zero
// byte there adds nothing; it must not turn the sum into NaN (0 times infinity).
TEST(FuzzRegressions, BytesToNumWithHugeWeightsIsNeverNaN) {
    const double zeros = BytesToNum(std::string(3, '\0'), -127, 131);
    EXPECT_FALSE(std::isnan(zeros));
    EXPECT_EQ(zeros, 0.0);

    const double mixed = BytesToNum(std::string("\0\x07", 2), -200, 300);
    EXPECT_FALSE(std::isnan(mixed));
    EXPECT_GE(mixed, 0.0);
}

} // namespace
} // namespace tessary
