#include "kit/real_maps_required.h"
#include "kit/temp_dir.h"
#include "map_document/map_document.h"
#include "platform/process/archive_control_process.h"
#include "platform/system_services.h"
#include "scenario/mpq_header.h"
#include "support/archive_entries.h"
#include "terrain_view/map_terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <set>

namespace tessary {
namespace {

// Every real map through the same code the map window uses: read through the archive helper,
// written back as a raw chunk file, in place as an archive, and converted both ways.
class RealMapsTest : public ::testing::TestWithParam<std::string> {
protected:
    // The entries other than the scenario data and the archive's own bookkeeping, by size:
    // entries the list file does not name get names from their slot, which a save may move.
    std::multiset<std::uint32_t> OtherEntries(const std::string& archive) {
        std::vector<test::ArchiveEntryInfo> entries;
        EXPECT_TRUE(test::ListArchiveEntries(archive, entries)) << archive;
        std::multiset<std::uint32_t> sizes;
        for (const auto& e : entries) {
            if (e.name != kScenarioEntry && e.name != "(listfile)" && e.name != "(attributes)") {
                sizes.insert(e.size);
            }
        }
        return sizes;
    }

    test::TempDir dir;
    SystemFileSystem fs;
    ProcessArchiveControl mpq{ProcessArchiveControl::ArchiveHelperPath(TESSARY_BIN_DIR)};
};

TEST_P(RealMapsTest, RoundTripsThroughBothKinds) {
    const std::string name = std::filesystem::path(GetParam()).filename().string();
    const std::string copy = dir.file(name);
    std::filesystem::copy_file(GetParam(), copy);
    // The shared maps are read-only; a copy to be saved must not be.
    std::filesystem::permissions(copy, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    const auto entriesBefore = OtherEntries(copy);

    bool has = false;
    std::string entry;
    ASSERT_TRUE(mpq.ArchiveReadFileIfPresent(copy, kScenarioEntry, has, entry));
    ASSERT_TRUE(has);

    MapDocument doc(fs, mpq, copy);
    ASSERT_TRUE(doc.LoadMap());
    EXPECT_EQ(doc.Sects().JoinSects(), entry);
    EXPECT_GT(doc.OpenedSize().width, 0u);

    // Saved as a raw chunk file: exactly the archive's entry.
    const std::string chk = dir.file("map.chk");
    ASSERT_TRUE(doc.WriteSects(chk));
    EXPECT_EQ(test::ReadFileBytes(chk), entry);

    // Saved in place with no box changed: the archive already holds these sections, and
    // nothing is written.
    IsomEditParams unchanged;
    unchanged.newWidth = doc.OpenedSize().width;
    unchanged.newHeight = doc.OpenedSize().height;
    const std::string archiveBefore = test::ReadFileBytes(copy);
    ASSERT_TRUE(doc.SaveMap(unchanged));
    EXPECT_TRUE(doc.LastEdit().unchanged);
    EXPECT_EQ(test::ReadFileBytes(copy), archiveBefore);

    // Written again all the same: every entry kept, the scenario entry identical and stored
    // the way the game reads it.
    ASSERT_TRUE(doc.WriteSects(copy));
    EXPECT_EQ(FindMpqHeader(fs, copy), 0);
    EXPECT_EQ(OtherEntries(copy), entriesBefore);
    std::string reread;
    ASSERT_TRUE(mpq.ArchiveReadFileIfPresent(copy, kScenarioEntry, has, reread));
    ASSERT_TRUE(has);
    EXPECT_EQ(reread, entry);
    std::vector<test::ArchiveEntryInfo> entries;
    ASSERT_TRUE(test::ListArchiveEntries(copy, entries));
    for (const auto& e : entries) {
        if (e.name == kScenarioEntry) {
            EXPECT_NE(e.flags & 0x100u, 0u) << "the scenario entry is imploded";
        }
    }

    // A raw chunk file saved as a new archive and back gives the same bytes.
    MapDocument raw(fs, mpq, chk);
    ASSERT_TRUE(raw.LoadMap());
    const std::string fresh = dir.file("fresh.scm");
    ASSERT_TRUE(raw.WriteSects(fresh));
    EXPECT_EQ(FindMpqHeader(fs, fresh), 0);
    MapDocument back(fs, mpq, fresh);
    ASSERT_TRUE(back.LoadMap());
    ASSERT_TRUE(back.WriteSects(dir.file("back.chk")));
    EXPECT_EQ(test::ReadFileBytes(dir.file("back.chk")), entry);

    // Nothing but the files made here remains in the folder.
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        files.insert(e.path().filename().string());
    }
    EXPECT_EQ(files, (std::set<std::string>{name, "map.chk", "fresh.scm", "back.chk"}));
}

// The tiles every terrain picture draws cover the whole map with values a tileset can hold,
// also on maps protected by stacking several tile sections (the first only one byte long, or a
// whole one whose first rows the later ones fill).
TEST_P(RealMapsTest, TerrainHasATileOfAGroupForEveryPlace) {
    MapDocument doc(fs, mpq, GetParam());
    ASSERT_TRUE(doc.LoadMap());
    const MapTerrain terrain = TerrainOf(doc);
    ASSERT_GT(terrain.width, 0u);
    ASSERT_EQ(terrain.mtxm.size(), TileLengthFor(terrain.width, terrain.height));

    int sections = 0;
    for (std::size_t i = 0; i < doc.Sects().Count(); ++i) {
        sections += doc.Sects().At(i).name == "MTXM" ? 1 : 0;
    }
    std::uint32_t lowest = 0xFFFF;
    std::uint32_t highest = 0;
    for (std::size_t i = 0; i + 1 < terrain.mtxm.size(); i += 2) {
        const std::uint32_t value = static_cast<unsigned char>(terrain.mtxm[i]) |
                                    static_cast<unsigned char>(terrain.mtxm[i + 1]) << 8;
        lowest = std::min(lowest, value >> 4);
        highest = std::max(highest, value >> 4);
    }
    // The group number is 11 bits in every tileset's group file (at most 2048 groups).
    EXPECT_LT(highest, 2048u);
    // No editor places group 0. Some of these maps hold rows of it at the start of their first
    // tile section, rows that the later, shorter sections fill in.
    EXPECT_GT(lowest, 0u);
    const std::optional<SectionView> era = doc.Sects().Find("ERA ");
    const int tileset =
        era && era->bytes.size() >= 2 ? static_cast<unsigned char>(era->bytes[0]) : -1;
    std::cout << "tile groups " << lowest << " to " << highest << ", tileset " << tileset << ", "
              << sections << " tile section(s)\n";
}

std::string MapName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : std::filesystem::path(info.param).stem().string()) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Maps, RealMapsTest, ::testing::ValuesIn(test::RealMaps()), MapName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealMapsTest);

// Without the maps the suite above has no cases at all, which must not pass unseen in CI.
TEST(RealMapsFolder, HoldsTheMapsTheTestsAboveRunOn) {
    TESSARY_NEEDS_REAL_MAPS(!test::RealMaps().empty());
}

} // namespace
} // namespace tessary
