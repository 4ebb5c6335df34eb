#include "platform/system_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/resource.h>

namespace tessary {
namespace {

// Towards the hard limit, but to no more than a batch can use.
TEST(OpenFileLimitTest, TheSoftLimitIsRaisedTowardsTheHardOne) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < 128) {
        GTEST_SKIP() << "the hard limit is too low to lower the soft one under it";
    }
    rlimit lowered = before;
    lowered.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);

    const std::uint64_t limit = RaiseOpenFileLimit();
    rlimit after{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &after), 0);
    const rlim_t expected = std::min<rlim_t>(before.rlim_max, rlim_t{1} << 16);
    EXPECT_EQ(after.rlim_cur, expected);
    EXPECT_EQ(limit, expected);
    EXPECT_EQ(after.rlim_max, before.rlim_max);
    EXPECT_EQ(RaiseOpenFileLimit(), limit); // once raised, it stays
    (void)::setrlimit(RLIMIT_NOFILE, &before);
}

} // namespace
} // namespace tessary
