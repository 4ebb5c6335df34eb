/*
 * Checks how three version numbers become text, with a revision of zero left out.
 */
#include "forms/version_text.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

TEST(VersionText, PadsMinorToTwoDigitsAndAnyRevisionToFour) {
    struct Case {
        int major, minor, revision;
        const char* expected;
    };
    // Padding only fills up and never cuts: 5 becomes 05, while 123 and 45678 stay whole.
    const Case cases[] = {
        {1, 0, 0, "1.00"},      {1, 5, 0, "1.05"},         {2, 12, 0, "2.12"},
        {1, 0, 7, "1.00.0007"}, {3, 4, 1234, "3.04.1234"}, {1, 123, 45678, "1.123.45678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VersionText(c.major, c.minor, c.revision), c.expected);
    }
}

} // namespace
} // namespace tessary
