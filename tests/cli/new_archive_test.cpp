// `save` and `resize-map` into an archive that is not there yet: the new archive is the map's
// own with the scenario entry replaced, every other entry kept as it was stored.

#include "cli/cli_context.h"
#include "cli/edit_commands.h"
#include "cli/resize_map_command.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "platform/process/archive_control_process.h"
#include "platform/system_services.h"
#include "support/archive_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <tuple>

namespace tessary {
namespace {

using cli::Args;

class NewArchiveTest : public ::testing::Test {
protected:
    int Run(int (*command)(cli::CliContext&, const Args&, std::ostream&, std::ostream&),
            const Args& args) {
        std::ostringstream out, err;
        cli::CliContext context{fs, mpq};
        const int status = command(context, args, out, err);
        EXPECT_EQ(status, 0) << err.str();
        return status;
    }

    // Every entry but the scenario as stored: name, locale, flags, both sizes and the bytes (by
    // their hash, so a difference prints short). The attributes list holds the scenario entry's
    // checksum and time, so only its presence counts.
    using Stored = std::tuple<std::string, std::uint32_t, std::uint32_t, std::uint32_t,
                              std::uint32_t, std::string>;
    std::vector<Stored> OtherEntries(const std::string& archive) {
        std::vector<test::ArchiveEntryInfo> entries;
        EXPECT_TRUE(test::ListArchiveEntries(archive, entries)) << archive;
        std::vector<Stored> stored;
        for (const test::ArchiveEntryInfo& e : entries) {
            if (e.name == kScenarioEntry) {
                continue;
            }
            std::string bytes;
            if (bool has = false; e.name != "(attributes)") {
                EXPECT_TRUE(mpq.ArchiveReadFileIfPresent(archive, e.name, has, bytes)) << e.name;
                EXPECT_TRUE(has) << e.name;
            }
            stored.emplace_back(e.name, e.locale, e.flags, e.name == "(attributes)" ? 0 : e.size,
                                e.name == "(attributes)" ? 0 : e.compressedSize,
                                std::to_string(std::hash<std::string>{}(bytes)));
        }
        std::sort(stored.begin(), stored.end());
        return stored;
    }

    std::string Scenario(const std::string& archive) {
        bool has = false;
        std::string bytes;
        EXPECT_TRUE(mpq.ArchiveReadFileIfPresent(archive, kScenarioEntry, has, bytes)) << archive;
        EXPECT_TRUE(has) << archive;
        return bytes;
    }

    // The map saved to a new archive, and edited into another by `edit` (a command writing
    // its second argument): both keep every other entry.
    void ExpectEveryOtherEntryKept(const std::string& map, Args edit) {
        const std::vector<Stored> before = OtherEntries(map);
        ASSERT_FALSE(before.empty());
        const std::string saved = dir.file("saved.scx");
        const std::string edited = dir.file("edited.scm");
        Run(cli::RunSave, {map, saved});
        const std::string command = edit.front();
        edit.erase(edit.begin());
        edit.insert(edit.begin(), {map, edited});
        Run(command == "resize" ? cli::RunResize : cli::RunResizeMap, edit);
        EXPECT_EQ(OtherEntries(saved), before);
        EXPECT_EQ(OtherEntries(edited), before);
        EXPECT_EQ(Scenario(saved), Scenario(map));
    }

    test::TempDir dir;
    SystemFileSystem fs;
    ProcessArchiveControl mpq{ProcessArchiveControl::ArchiveHelperPath(TESSARY_BIN_DIR)};
};

TEST_F(NewArchiveTest, AMapWithSoundsKeepsThem) {
    const std::string map = test::MapsDir() + "/(3)Tau Cross.scx";
    if (test::MapsDir().empty() || !std::filesystem::exists(map)) {
        GTEST_SKIP() << "the real scenario files are not there";
    }
    // A protected map: no whole-map resize, but the ISOM edit of a Save.
    ExpectEveryOtherEntryKept(map, {"resize", "--size", "64x64"});
}

// An archive of several entries made here: the scenario, two sounds (one stored without a list
// file name the library could guess) and the list file.
TEST_F(NewArchiveTest, AnArchiveOfSeveralEntriesKeepsThemAll) {
    const std::string map = dir.file("several.scx");
    ASSERT_TRUE(mpq.ArchiveStoreEntry(map, kScenarioEntry,
                                      test::DimSection(64, 64) +
                                          test::Section("ISOM", test::Numbered(33 * 8 * 65)) +
                                          test::Section("MTXM", std::string(64 * 64 * 2, '\0'))));
    ASSERT_TRUE(
        mpq.ArchiveStoreEntry(map, "staredit\\wav\\one.wav", "RIFF" + test::Numbered(5000)));
    ASSERT_TRUE(mpq.ArchiveStoreEntry(map, "staredit\\wav\\two.ogg", "OggS" + test::Numbered(123)));
    ExpectEveryOtherEntryKept(map, {"resize-map", "--size", "96x64", "--anchor", "centre"});
    EXPECT_NE(Scenario(dir.file("edited.scm")), Scenario(map));
}

} // namespace
} // namespace tessary
