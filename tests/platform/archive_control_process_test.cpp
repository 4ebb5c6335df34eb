// The archive control against stand-in helpers that misbehave on purpose: the control must turn
// every way a helper can fail into a failed Status.

#include "platform/archive_control_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

namespace tessary {
namespace {

using namespace std::chrono_literals;

class FakeHelperTest : public ::testing::Test {
protected:
    // A shell script standing in for the helper; `$1` is the operation.
    std::string Script(const std::string& body) {
        const std::string path = dir_.file("fake-helper-" + std::to_string(++count_));
        test::WriteFileBytes(path, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    test::TempDir dir_;
    int count_ = 0;
};

TEST_F(FakeHelperTest, HelperFailuresBecomeFailedStatuses) {
    struct Case {
        const char* body;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"kill -FPE $$", "crashed (signal 8"},
        {"kill -SEGV $$", "crashed (signal 11"},
        {"exec sleep 30", "did not answer within 300 milliseconds"},
        {"echo 'Cannot open the archive: the archive is damaged' >&2; exit 1",
         "Cannot open the archive: the archive is damaged"},
        {"exit 3", "exit status 3"},
        {"echo maybe", "not understood"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ProcessArchiveControl control(Script(c.body), 300ms);
        bool has = true;
        const Status status = control.ArchiveHasFile("map.scx", kScenarioEntry, has);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.reason().find(c.reasonPart), std::string::npos) << status.reason();
        EXPECT_FALSE(control.ArchiveReady());
        EXPECT_FALSE(control.NotReadyReason().empty());
    }
}

TEST_F(FakeHelperTest, TimeoutIsReportedInSeconds) {
    ProcessArchiveControl control(Script("exec sleep 30"), 1s);
    std::string bytes;
    const Status status = control.ArchiveReadFile("map.scx", kScenarioEntry, 0, -1, bytes);
    EXPECT_EQ(status.reason(),
              "The archive helper did not answer within 1 second; the archive is probably damaged");
}

TEST_F(FakeHelperTest, MissingHelperIsNotReady) {
    ProcessArchiveControl control(dir_.file("no-such-helper"));
    EXPECT_FALSE(control.ArchiveReady());
    EXPECT_NE(control.NotReadyReason().find("cannot be started (No such file or directory)"),
              std::string::npos)
        << control.NotReadyReason();
    EXPECT_EQ(control.ArchiveError(), 0);
    std::string bytes;
    EXPECT_FALSE(control.ArchiveReadFile("map.scx", kScenarioEntry, 0, -1, bytes).ok());
}

TEST_F(FakeHelperTest, ArgumentsReachTheHelperUnchangedWithoutAShell) {
    ProcessArchiveControl control(Script("printf '%s|%s|%s|%s' \"$1\" \"$2\" \"$3\" \"$#\""));
    std::string bytes;
    // Absolute, as the control hands every name on (a relative one is made absolute).
    const std::string archive = dir_.file("a b;$(touch x)*'\".scx");
    ASSERT_TRUE(control.ArchiveReadFile(archive, kScenarioEntry, 0, -1, bytes).ok());
    EXPECT_EQ(bytes, "read|" + archive + "|staredit\\scenario.chk|3");
    EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(FakeHelperTest, ReadFileSelectsAPart) {
    ProcessArchiveControl control(Script("printf 0123456789"));
    struct Case {
        std::int32_t first, count;
        const char* expected;
    };
    for (const Case& c : {Case{0, -1, "0123456789"}, Case{3, -1, "3456789"}, Case{3, 4, "3456"},
                          Case{8, 10, "89"}, Case{20, -1, ""}, Case{-5, 2, "01"}}) {
        std::string bytes;
        ASSERT_TRUE(control.ArchiveReadFile("m", kScenarioEntry, c.first, c.count, bytes).ok());
        EXPECT_EQ(bytes, c.expected) << c.first << " " << c.count;
    }
}

// A helper that fills its error stream before it writes its answer must not stall the control.
TEST_F(FakeHelperTest, LargeOutputOnBothStreamsIsCollected) {
    ProcessArchiveControl control(
        Script("head -c 1000000 /dev/zero | tr '\\0' e >&2; head -c 3000000 /dev/zero"));
    std::string bytes;
    ASSERT_TRUE(control.ArchiveReadFile("m", kScenarioEntry, 0, -1, bytes).ok());
    EXPECT_EQ(bytes, std::string(3000000, '\0'));
}

TEST_F(FakeHelperTest, HelperInheritsOnlyItsStandardStreams) {
    // Deliberately without close-on-exec, and above the few descriptors the shell opens itself.
    const int opened = ::open("/dev/null", O_RDONLY);
    const int stray = ::fcntl(opened, F_DUPFD, 50);
    ::close(opened);
    ASSERT_GE(stray, 50);
    // Standard input is empty: a helper reading it ends at once instead of waiting.
    ProcessArchiveControl control(Script("cat; cd /proc/$$/fd && echo *"), 5s);
    std::string listing;
    const Status status = control.ArchiveReadFile("m", kScenarioEntry, 0, -1, listing);
    ::close(stray);
    ASSERT_TRUE(status.ok()) << status.reason();
    std::istringstream fds(listing);
    std::set<std::string> inherited;
    for (std::string fd; fds >> fd;) {
        inherited.insert(fd);
    }
    EXPECT_EQ(inherited.count(std::to_string(stray)), 0u) << listing;
    for (const char* standard : {"0", "1", "2"}) {
        EXPECT_EQ(inherited.count(standard), 1u) << listing;
    }
}

TEST_F(FakeHelperTest, ListEntriesParsesTheListing) {
    ProcessArchiveControl control(
        Script("printf '23\\t31\\t0x80030200\\t(listfile)\\n5\\t4\\t0x80000100\\ta b\\tc\\n'"));
    std::vector<ArchiveEntryInfo> entries;
    ASSERT_TRUE(control.ListEntries("m", entries).ok());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "(listfile)");
    EXPECT_EQ(entries[0].size, 23u);
    EXPECT_EQ(entries[0].compressedSize, 31u);
    EXPECT_EQ(entries[0].flags, 0x80030200u);
    EXPECT_EQ(entries[1].name, "a b\tc");

    ProcessArchiveControl broken(Script("printf '23\\tlots\\t0x1\\tname\\n'"));
    EXPECT_FALSE(broken.ListEntries("m", entries).ok());
}

TEST(ArchiveHelperPathTest, LiesInTheApplicationFolder) {
    EXPECT_EQ(ProcessArchiveControl::ArchiveHelperPath("/opt/tessary"),
              "/opt/tessary/tessary-archive-helper");
    EXPECT_EQ(ProcessArchiveControl::ArchiveHelperPath("/opt/tessary/"),
              "/opt/tessary/tessary-archive-helper");
}

} // namespace
} // namespace tessary
