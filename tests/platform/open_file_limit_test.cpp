#include "platform/system_services.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace tessary {
namespace {

TEST(OpenFileLimitTest, TheSoftLimitIsRaisedToTheHardOne) {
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
    EXPECT_GT(after.rlim_cur, 64u);
    if (before.rlim_max != RLIM_INFINITY) {
        EXPECT_EQ(after.rlim_cur, before.rlim_max);
        EXPECT_EQ(limit, before.rlim_max);
    }
    EXPECT_EQ(after.rlim_max, before.rlim_max);
    EXPECT_EQ(RaiseOpenFileLimit(), limit); // once raised, it stays
    (void)::setrlimit(RLIMIT_NOFILE, &before);
}

} // namespace
} // namespace tessary
