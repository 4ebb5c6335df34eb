// What every archive control promises, run against the fake the core tests use and against the
// real control with its helper, so the fake cannot drift from what the program meets.

#include "kit/temp_dir.h"
#include "platform/process/archive_control_process.h"
#ifdef _WIN32
#include "platform/win32_text.h"
#endif
#include "support/fake_archive_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tessary {
namespace {

using namespace std::string_literals;

const std::string kOtherEntry = "staredit\\other.txt";

const std::string kHelper = std::string(TESSARY_BIN_DIR) + "/tessary-archive-helper";

// Each control with its helper at `helper`, which may be missing.
std::unique_ptr<ArchiveControl> MakeFake(const std::string& helper) {
    auto fake = std::make_unique<test::FakeArchiveControl>();
    fake->helperPath = helper;
    fake->helperMissing = !std::filesystem::exists(helper);
    return fake;
}

std::unique_ptr<ArchiveControl> MakeProcess(const std::string& helper) {
    return std::make_unique<ProcessArchiveControl>(helper);
}

struct Implementation {
    const char* name;
    std::unique_ptr<ArchiveControl> (*make)(const std::string& helper);
};

class ArchiveControlContractTest : public ::testing::TestWithParam<Implementation> {
protected:
    void SetUp() override { control = GetParam().make(kHelper); }

    // Stores `bytes` as `entry` of the archive, as a save does.
    Status Add(const std::string& entry, const std::string& bytes) {
        return control->ArchiveStoreEntry(archive, entry, bytes);
    }

    std::string Read(const std::string& entry) {
        bool has = false;
        std::string bytes;
        EXPECT_TRUE(control->ArchiveReadFileIfPresent(archive, entry, has, bytes)) << entry;
        EXPECT_TRUE(has) << entry;
        return bytes;
    }

    test::TempDir dir;
    std::string archive = dir.file("map.scx");
    std::unique_ptr<ArchiveControl> control;
};

// The one way a control is not ready, with the one reason the program can show for it.
TEST_P(ArchiveControlContractTest, AMissingHelperIsNamedWithTheSystemsReason) {
    EXPECT_TRUE(control->ArchiveReady());
    const std::string missing = dir.file("no-such-helper");
    const Status ready = GetParam().make(missing)->ArchiveReady();
#ifdef _WIN32
    const std::string notThere = Win32ErrorText(2); // ERROR_FILE_NOT_FOUND
#else
    const std::string notThere = "No such file or directory";
#endif
    EXPECT_EQ(ready.reason(),
              "The archive helper " + missing + " cannot be started (" + notThere + ")");
}

TEST_P(ArchiveControlContractTest, ANewArchiveGivesBackWhatWasStored) {
    ASSERT_TRUE(control->ArchiveReady());
    const std::string chunk = "VER \x02\0\0\0\x3b\0"s;
    ASSERT_TRUE(Add(kScenarioEntry, chunk));

    EXPECT_EQ(Read(kScenarioEntry), chunk);
    bool has = true;
    std::string bytes = "untouched";
    ASSERT_TRUE(control->ArchiveReadFileIfPresent(archive, kOtherEntry, has, bytes));
    EXPECT_FALSE(has);
    EXPECT_EQ(bytes, "untouched");
}

TEST_P(ArchiveControlContractTest, ReplacingAnEntryKeepsEveryOther) {
    ASSERT_TRUE(Add(kOtherEntry, "kept as it was"));
    ASSERT_TRUE(Add(kScenarioEntry, "first"));
    ASSERT_TRUE(Add(kScenarioEntry, "second, and longer than the first"));

    EXPECT_EQ(Read(kScenarioEntry), "second, and longer than the first");
    EXPECT_EQ(Read(kOtherEntry), "kept as it was");
}

// Stores and reads one after the other, larger and smaller: a control that keeps memory between
// its operations must give each read exactly its entry, whatever the operation before left.
TEST_P(ArchiveControlContractTest, StoresAndReadsOfDifferentSizesFollowOneAnother) {
    const std::string large(200000, 'L');
    ASSERT_TRUE(Add(kOtherEntry, "small"));
    ASSERT_TRUE(Add(kScenarioEntry, large));
    EXPECT_EQ(Read(kOtherEntry), "small");
    EXPECT_EQ(Read(kScenarioEntry), large);
    ASSERT_TRUE(Add(kScenarioEntry, "short again"));
    EXPECT_EQ(Read(kScenarioEntry), "short again");
    ASSERT_TRUE(Add(kScenarioEntry, ""));
    EXPECT_EQ(Read(kScenarioEntry), "");
}

TEST_P(ArchiveControlContractTest, WhatCannotBeReadFailsAndChangesNothing) {
    ASSERT_TRUE(Add(kOtherEntry, "only this"));
    const std::string notAnArchive = dir.file("plain.scx");
    test::WriteFileBytes(notAnArchive, "this is no archive at all");
    bool has = false;
    std::string bytes = "untouched";
    EXPECT_FALSE(control->ArchiveReadFileIfPresent(notAnArchive, kScenarioEntry, has, bytes));
    EXPECT_FALSE(
        control->ArchiveReadFileIfPresent(dir.file("missing.scx"), kScenarioEntry, has, bytes));
    EXPECT_EQ(bytes, "untouched");
    EXPECT_FALSE(control->ArchiveStoreEntry(notAnArchive, kScenarioEntry, "new chunk"));
    EXPECT_EQ(test::ReadFileBytes(notAnArchive), "this is no archive at all");
}

// Several entries in one operation: each in the order asked, present or not, an empty one
// too; more entries than one helper run takes; a damaged archive fails and leaves `read` alone.
TEST_P(ArchiveControlContractTest, ManyEntriesAreReadInTheOrderAsked) {
    // Several pieces long and different at every place, so a piece put at the wrong place shows.
    std::string large(300000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>((i * 13 + i / 4093) & 0xFF);
    }
    ASSERT_TRUE(Add(kOtherEntry, "other"));
    ASSERT_TRUE(Add(kScenarioEntry, large));
    ASSERT_TRUE(Add("empty.txt", ""));
    std::vector<std::string> entries = {kScenarioEntry, "missing.txt", "empty.txt", kOtherEntry};
    for (int i = 0; i < 20; ++i) {
        entries.push_back(i % 2 == 0 ? kOtherEntry : "absent" + std::to_string(i));
    }
    std::vector<ArchiveEntryRead> read;
    ASSERT_TRUE(control->ArchiveReadFilesIfPresent(archive, entries, large.size(), read));
    ASSERT_EQ(read.size(), entries.size());
    EXPECT_TRUE(read[0].has);
    EXPECT_EQ(read[0].bytes, large);
    EXPECT_FALSE(read[1].has);
    EXPECT_TRUE(read[2].has);
    EXPECT_EQ(read[2].bytes, "");
    for (std::size_t i = 3; i < entries.size(); ++i) {
        EXPECT_EQ(read[i].has, entries[i] == kOtherEntry) << entries[i];
        EXPECT_EQ(read[i].bytes, read[i].has ? "other" : "") << entries[i];
    }

    const std::string notAnArchive = dir.file("plain.mpq");
    test::WriteFileBytes(notAnArchive, "this is no archive at all");
    EXPECT_FALSE(control->ArchiveReadFilesIfPresent(notAnArchive, entries, large.size(), read));
    EXPECT_EQ(read.size(), entries.size()) << "left as it was";
    EXPECT_FALSE(
        control->ArchiveReadFilesIfPresent(dir.file("missing.mpq"), entries, large.size(), read));
    // An entry larger than asked for fails the whole operation, naming the entry.
    read.clear();
    const Status tooLarge =
        control->ArchiveReadFilesIfPresent(archive, entries, large.size() - 1, read);
    EXPECT_FALSE(tooLarge);
    EXPECT_NE(tooLarge.reason().find(kScenarioEntry), std::string::npos) << tooLarge.reason();
    EXPECT_TRUE(read.empty());
}

// The read every open makes: whether the entry is there and, if so, all of it in one step. A
// large entry with every byte value in it, so a hand-over that cuts or alters bytes shows.
TEST_P(ArchiveControlContractTest, ReadIfPresentGivesTheWholeEntryOrSaysItIsNotThere) {
    std::string large(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    ASSERT_TRUE(Add(kScenarioEntry, large));
    ASSERT_TRUE(Add(kOtherEntry, ""));

    struct Case {
        const char* entry;
        bool has;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {kScenarioEntry, true, large},
        {"staredit\\other.txt", true, ""},
        {"staredit\\missing.chk", false, "left alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        bool has = !c.has;
        std::string bytes = "left alone";
        const Status read = control->ArchiveReadFileIfPresent(archive, c.entry, has, bytes);
        ASSERT_TRUE(read) << read.reason();
        EXPECT_EQ(has, c.has);
        EXPECT_EQ(bytes.size(), c.bytes.size());
        EXPECT_TRUE(bytes == c.bytes);
    }
}

TEST_P(ArchiveControlContractTest, ReadIfPresentOfWhatIsNoArchiveFailsAndLeavesTheBytes) {
    const std::string notAnArchive = dir.file("plain.scx");
    test::WriteFileBytes(notAnArchive, "this is no archive at all");
    for (const std::string& path : {notAnArchive, dir.file("missing.scx")}) {
        SCOPED_TRACE(path);
        bool has = false;
        std::string bytes = "left alone";
        const Status read = control->ArchiveReadFileIfPresent(path, kScenarioEntry, has, bytes);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.reason().empty());
        EXPECT_EQ(bytes, "left alone");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryControl, ArchiveControlContractTest,
                         ::testing::Values(Implementation{"Fake", MakeFake},
                                           Implementation{"Process", MakeProcess}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessary
