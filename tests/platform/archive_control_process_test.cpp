// The archive control against stand-in helpers that misbehave on purpose: the control must turn
// every way a helper can fail into a failed Status.

#include "kit/temp_dir.h"
#include "platform/process/archive_control_process.h"
#include "platform/process/entry_hand_over.h"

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

// The stand-ins are scripts that take the helper's command line, started once per operation.
struct StandInControl : ProcessArchiveControl {
    explicit StandInControl(std::string path, std::chrono::milliseconds timeout = kDefaultTimeout)
        : ProcessArchiveControl(std::move(path), timeout, HelperLaunch::OnePerRun) {}
};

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
        const std::string helper = Script(c.body);
        StandInControl control(helper, 300ms);
        bool has = true;
        std::string bytes;
        const Status status =
            control.ArchiveReadFileIfPresent("map.scx", kScenarioEntry, has, bytes);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.reason().find(c.reasonPart), std::string::npos) << status.reason();
        // Asked whether it works at all, the same helper is named by its path, and no archive
        // is blamed, since none was opened.
        const Status ready = control.ArchiveReady();
        ASSERT_FALSE(ready.ok());
        EXPECT_EQ(ready.reason().rfind("The archive helper " + helper + " ", 0), 0u)
            << ready.reason();
        EXPECT_NE(ready.reason().find(c.reasonPart), std::string::npos) << ready.reason();
        EXPECT_EQ(ready.reason().find("probably damaged"), std::string::npos) << ready.reason();
    }
}

TEST_F(FakeHelperTest, TimeoutIsReportedInSeconds) {
    StandInControl control(Script("exec sleep 30"), 1s);
    bool has = false;
    std::string bytes;
    const Status status = control.ArchiveReadFileIfPresent("map.scx", kScenarioEntry, has, bytes);
    EXPECT_EQ(status.reason(),
              "The archive helper did not answer within 1 second; the archive is probably damaged");
}

TEST_F(FakeHelperTest, MissingHelperIsNotReady) {
    StandInControl control(dir_.file("no-such-helper"));
    EXPECT_EQ(control.ArchiveReady().reason(),
              "The archive helper " + dir_.file("no-such-helper") +
                  " cannot be started (No such file or directory)");
    bool has = false;
    std::string bytes;
    EXPECT_FALSE(control.ArchiveReadFileIfPresent("map.scx", kScenarioEntry, has, bytes).ok());
}

TEST_F(FakeHelperTest, ArgumentsReachTheHelperUnchangedWithoutAShell) {
    const std::string seen = dir_.file("seen");
    StandInControl control(
        Script("printf '%s|%s|%s|%s' \"$1\" \"$2\" \"$3\" \"$#\" > '" + seen + "'; echo no"));
    bool has = true;
    std::string bytes;
    // Absolute, as the control hands every name on (a relative one is made absolute).
    const std::string archive = dir_.file("a b;$(touch x)*'\".scx");
    ASSERT_TRUE(control.ArchiveReadFileIfPresent(archive, kScenarioEntry, has, bytes).ok());
    EXPECT_FALSE(has);
    EXPECT_EQ(test::ReadFileBytes(seen), "load|" + archive + "|staredit\\scenario.chk|4");
    EXPECT_FALSE(std::filesystem::exists("x"));
}

// A helper that fills its error stream before it writes its answer must not stall the control:
// a long answer is read whole and judged, not waited on until the time runs out.
TEST_F(FakeHelperTest, LargeOutputOnBothStreamsIsCollected) {
    StandInControl control(
        Script("head -c 1000000 /dev/zero | tr '\\0' e >&2; head -c 3000000 /dev/zero"), 20s);
    bool has = false;
    std::string bytes;
    const Status status = control.ArchiveReadFileIfPresent("m", kScenarioEntry, has, bytes);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.reason().find("not understood"), std::string::npos) << status.reason();
}

TEST_F(FakeHelperTest, HelperInheritsOnlyItsStandardStreams) {
    // Deliberately without close-on-exec, and above the few descriptors the shell opens itself.
    const int opened = ::open("/dev/null", O_RDONLY);
    const int stray = ::fcntl(opened, F_DUPFD, 50);
    ::close(opened);
    ASSERT_GE(stray, 50);
    // Standard input is empty: a helper reading it ends at once instead of waiting.
    const std::string seen = dir_.file("seen");
    StandInControl control(Script("cat; cd /proc/$$/fd && echo * > '" + seen + "'; echo no"), 5s);
    bool has = true;
    std::string bytes;
    const Status status = control.ArchiveReadFileIfPresent("m", kScenarioEntry, has, bytes);
    ::close(stray);
    ASSERT_TRUE(status.ok()) << status.reason();
    const std::string listing = test::ReadFileBytes(seen);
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

// The open's helper run: the answer on standard output, the bytes in the memory passed to the
// helper as descriptor 3 (written here through a fresh open of it, from its start).
class ReadIfPresentTest : public FakeHelperTest {
protected:
    struct Outcome {
        Status status = Status::Ok();
        bool has = false;
        bool used = false;
        std::string bytes;
    };

    Outcome Read(ProcessArchiveControl& control, const std::string& archive = "map.scx") {
        Outcome out;
        out.has = true;
        const std::string untouched = "untouched";
        out.bytes = untouched;
        out.status = control.ArchiveReadFileIfPresent(archive, kScenarioEntry, out.has, out.bytes);
        out.used = out.bytes != untouched;
        return out;
    }
};

TEST_F(ReadIfPresentTest, TheBytesComeThroughTheSharedMemory) {
    StandInControl control(
        Script("printf '%s|%s|%s|%s' \"$1\" \"$2\" \"$3\" \"$4\" > /dev/fd/3; echo \"yes $(wc -c < "
               "/dev/fd/3)\""));
    // Absolute, as the control hands every name on (a relative one is made absolute).
    const std::string archive = dir_.file("a b;$(touch y)'.scx");
    const Outcome out = Read(control, archive);
    ASSERT_TRUE(out.status.ok()) << out.status.reason();
    EXPECT_TRUE(out.has);
    EXPECT_TRUE(out.used);
    EXPECT_EQ(out.bytes, "load|" + archive + "|staredit\\scenario.chk|3");
    EXPECT_FALSE(std::filesystem::exists("y"));
}

TEST_F(ReadIfPresentTest, AMissingEntryIsNoFailure) {
    StandInControl control(Script("echo no"));
    const Outcome out = Read(control);
    ASSERT_TRUE(out.status.ok()) << out.status.reason();
    EXPECT_FALSE(out.has);
    EXPECT_FALSE(out.used);
}

// The memory is kept from one run to the next: a shorter entry after a longer one must not come
// with the longer one's tail, and an empty one is empty.
TEST_F(ReadIfPresentTest, EachRunGivesExactlyItsOwnBytes) {
    const std::string file = dir_.file("next");
    StandInControl control(
        Script("cat '" + file + "' > /dev/fd/3; echo \"yes $(wc -c < '" + file + "')\""));
    for (const std::string& bytes : {std::string(3000000, 'a'), std::string("bcd"), std::string(),
                                     std::string(70000, '\0') + "e"}) {
        test::WriteFileBytes(file, bytes);
        const Outcome out = Read(control);
        ASSERT_TRUE(out.status.ok()) << out.status.reason();
        EXPECT_TRUE(out.has);
        EXPECT_TRUE(out.bytes == bytes) << out.bytes.size() << " bytes against " << bytes.size();
    }
}

// The helper only ever makes the kept memory longer, as this stand-in does: a shorter entry
// leaves the longer one's tail behind, which the caller never gets, while memory that grew past
// both its old length and the answer means the answer is not what was left there.
TEST_F(ReadIfPresentTest, KeptMemoryThatIsOnlyMadeLongerGivesTheAnnouncedBytes) {
    const std::string file = dir_.file("next");
    StandInControl control(Script(
        "dd if='" + file + "' of=/dev/fd/3 conv=notrunc status=none; echo \"yes ${2##*:}\""));
    struct Case {
        std::string written;
        std::size_t announced;
        bool taken;
    };
    const Case cases[] = {
        {"abcdef", 6, true},
        {"xy", 2, true},
        {"xyz", 3, true},
        {"abcdefgh", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        test::WriteFileBytes(file, c.written);
        const Outcome out = Read(control, "map:" + std::to_string(c.announced));
        ASSERT_EQ(out.status.ok(), c.taken) << out.status.reason();
        if (c.taken) {
            EXPECT_EQ(out.bytes, c.written.substr(0, c.announced));
        } else {
            EXPECT_NE(out.status.reason().find("other data than it announced"), std::string::npos)
                << out.status.reason();
        }
    }
}

// Whatever the helper does wrong, the caller gets a failure and never the bytes.
TEST_F(ReadIfPresentTest, HelperFaultsBecomeFailuresWithoutBytes) {
    struct Case {
        const char* body;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"printf abc > /dev/fd/3; kill -SEGV $$", "crashed (signal 11"},
        {"printf abc > /dev/fd/3; exec sleep 30", "did not answer within 300 milliseconds"},
        {"printf abc > /dev/fd/3; echo 'Cannot read the entry' >&2; exit 1",
         "Cannot read the entry"},
        {"printf abc > /dev/fd/3; echo 'yes 10'", "other data than it announced"},
        {"printf abcdef > /dev/fd/3; echo 'yes 3'", "other data than it announced"},
        {"echo 'yes 4294967295'", "more data than any scenario holds"},
        {"printf abc > /dev/fd/3; echo 'yes three'", "not understood"},
        {"printf abc > /dev/fd/3; printf 'yes 3'", "not understood"},
        {"echo yes", "not understood"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        StandInControl control(Script(c.body), 300ms);
        const Outcome out = Read(control);
        ASSERT_FALSE(out.status.ok());
        EXPECT_NE(out.status.reason().find(c.reasonPart), std::string::npos) << out.status.reason();
        EXPECT_FALSE(out.used);
    }
}

TEST_F(ReadIfPresentTest, HelperInheritsOnlyItsStandardStreamsAndTheMemory) {
    const int opened = ::open("/dev/null", O_RDONLY);
    const int stray = ::fcntl(opened, F_DUPFD, 50);
    ::close(opened);
    ASSERT_GE(stray, 50);
    StandInControl control(
        Script("cd /proc/$$/fd && echo * > /dev/fd/3; echo \"yes $(wc -c < /dev/fd/3)\""), 5s);
    const Outcome out = Read(control);
    ::close(stray);
    ASSERT_TRUE(out.status.ok()) << out.status.reason();
    std::istringstream fds(out.bytes);
    std::set<std::string> inherited;
    for (std::string fd; fds >> fd;) {
        inherited.insert(fd);
    }
    EXPECT_EQ(inherited.count(std::to_string(stray)), 0u) << out.bytes;
    for (const char* expected : {"0", "1", "2", "3"}) {
        EXPECT_EQ(inherited.count(expected), 1u) << out.bytes;
    }
}

TEST(ArchiveHelperPathTest, LiesInTheApplicationFolder) {
    EXPECT_EQ(ProcessArchiveControl::ArchiveHelperPath("/opt/tessary"),
              "/opt/tessary/tessary-archive-helper");
    EXPECT_EQ(ProcessArchiveControl::ArchiveHelperPath("/opt/tessary/"),
              "/opt/tessary/tessary-archive-helper");
}

// Where no shared memory can be made, the hand-over goes through an unnamed file in the
// temporary folder: it carries the bytes, leaves nothing there, and a folder that cannot hold
// it is named in the reason.
TEST(EntryHandOverFallbackTest, CarriesTheBytesThroughTheFolderOrNamesIt) {
    test::TempDir dir;
    std::string error;
    const auto handOver = EntryHandOver::CreateInFolder(dir.path().string(), error);
    ASSERT_NE(handOver, nullptr) << error;
    ASSERT_TRUE(handOver->Give("scenario bytes"));
    std::string bytes;
    ASSERT_TRUE(handOver->Take(14, 1024, bytes));
    EXPECT_EQ(bytes, "scenario bytes");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

    const std::string missing = dir.file("no such folder");
    EXPECT_EQ(EntryHandOver::CreateInFolder(missing, error), nullptr);
    EXPECT_NE(error.find(missing), std::string::npos) << error;
}

} // namespace
} // namespace tessary
