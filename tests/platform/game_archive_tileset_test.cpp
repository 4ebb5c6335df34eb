// The classic game's archives as a tileset source, through the real archive helper: which
// archive wins, and what a damaged one gives.

#include "kit/temp_dir.h"
#include "kit/tileset_bytes.h"
#include "platform/process/archive_control_process.h"
#include "platform/system_services.h"
#include "tileset/archive_tileset_source.h"
#include "tileset/game_data.h"
#include "tileset/tileset_loader.h"

#include <gtest/gtest.h>

#include <map>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tessary {
namespace {

using test::TempDir;

class GameArchiveTilesetTest : public ::testing::Test {
protected:
    // An archive holding the given entries, made through the control as a save makes one.
    void MakeArchive(const std::string& name, const std::map<std::string, std::string>& entries) {
        for (const auto& [entry, bytes] : entries) {
            ASSERT_TRUE(control.ArchiveStoreEntry(dir.file(name), entry, bytes)) << name;
        }
    }

    // The five files of the tileset `jungle`, with colours of their own.
    static std::map<std::string, std::string> JungleEntries(int seed) {
        const test::TilesetTables t = test::SyntheticTileset(4, 24, 40, seed);
        return {{"tileset\\jungle.cv5", test::Cv5Bytes(t)},
                {"tileset\\jungle.vx4", test::Vx4Bytes(t)},
                {"tileset\\jungle.vr4", test::Vr4Bytes(t)},
                {"tileset\\jungle.wpe", test::WpeBytes(t)},
                {"tileset\\jungle.vf4", test::Vf4Bytes(t)}};
    }

    static Rgba FirstColour(int seed) {
        const auto entry = test::SyntheticTileset(4, 24, 40, seed).palette[0];
        return {entry[0], entry[1], entry[2], 255};
    }

    TempDir dir;
    ProcessArchiveControl control{ProcessArchiveControl::ArchiveHelperPath(TESSARY_BIN_DIR)};
    std::unique_ptr<FileSystem> fs = MakeSystemFileSystem();

private:
};

// The patch archive overrides the expansion's, which overrides the base game's; an entry only
// an earlier archive lacks comes from the next one. Archive names match in any letter case.
TEST_F(GameArchiveTilesetTest, TheFirstArchiveHoldingAnEntryWins) {
    MakeArchive("stardat.mpq", JungleEntries(1));
    MakeArchive("BROODAT.MPQ", JungleEntries(2));
    MakeArchive("patch_rt.mpq", {{"tileset\\jungle.wpe", JungleEntries(3)["tileset\\jungle.wpe"]}});

    ArchiveTilesetSource source(*fs, control, dir.path().string());
    ASSERT_EQ(source.Archives().size(), 3u);
    Tileset tileset;
    std::string reason;
    ASSERT_TRUE(LoadTileset(source, "jungle", tileset, reason)) << reason;
    EXPECT_EQ(tileset.palette[0], FirstColour(3));
    TilesetFile file;
    ASSERT_TRUE(source.ReadTilesetFile("jungle", "cv5", file));
    EXPECT_NE(file.where.find("BROODAT.MPQ"), std::string::npos) << file.where;
    EXPECT_EQ(file.bytes, JungleEntries(2)["tileset\\jungle.cv5"]);
}

// The Options line for the archives names the edition and the tilesets any archive holds.
TEST_F(GameArchiveTilesetTest, TheGameDataLineListsTheTilesetsOfEveryArchive) {
    MakeArchive("StarDat.mpq", JungleEntries(1));
    MakeArchive("BrooDat.mpq", {{"tileset\\ice.cv5", JungleEntries(2)["tileset\\jungle.cv5"]},
                                {"tileset\\ice.vx4", JungleEntries(2)["tileset\\jungle.vx4"]}});
    GameData data = OpenGameData(*fs, control, dir.path().string());
    ASSERT_EQ(data.kind, GameDataKind::ClassicArchives) << data.summary;
    const std::string line = DescribeGameData(data);
    EXPECT_NE(line.find("The classic edition (1.16.1 or earlier): 2 of the eight tilesets "
                        "(jungle, ice; the others are not there) in the game archives in"),
              std::string::npos)
        << line;

    test::WriteFileBytes(dir.file("patch_rt.mpq"), "MPQ\x1A damaged");
    GameData damaged = OpenGameData(*fs, control, dir.path().string());
    const std::string said = DescribeGameData(damaged);
    EXPECT_NE(said.find("patch_rt.mpq\" could not be read"), std::string::npos) << said;
}

TEST_F(GameArchiveTilesetTest, WithoutThePatchTheExpansionWins) {
    MakeArchive("StarDat.mpq", JungleEntries(1));
    MakeArchive("BrooDat.mpq", JungleEntries(2));
    ArchiveTilesetSource source(*fs, control, dir.path().string());
    Tileset tileset;
    std::string reason;
    ASSERT_TRUE(LoadTileset(source, "jungle", tileset, reason)) << reason;
    EXPECT_EQ(tileset.palette[0], FirstColour(2));
}

TEST_F(GameArchiveTilesetTest, ADamagedArchiveIsNamedAndNothingEnds) {
    test::WriteFileBytes(dir.file("StarDat.mpq"), "MPQ\x1A this is no archive at all");
    ArchiveTilesetSource source(*fs, control, dir.path().string());
    Tileset tileset;
    std::string reason;
    EXPECT_FALSE(LoadTileset(source, "jungle", tileset, reason));
    EXPECT_NE(reason.find("StarDat.mpq"), std::string::npos) << reason;
    EXPECT_NE(reason.find("could not be read"), std::string::npos) << reason;
}

#ifndef _WIN32
// The helper would wait for a writer to a FIFO without end: it is named and refused first.
TEST_F(GameArchiveTilesetTest, AnArchiveThatIsAFifoIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(dir.file("StarDat.mpq").c_str(), 0600), 0);
    ArchiveTilesetSource source(*fs, control, dir.path().string());
    Tileset tileset;
    std::string reason;
    EXPECT_FALSE(LoadTileset(source, "jungle", tileset, reason));
    EXPECT_NE(reason.find("The game archive \"" + dir.file("StarDat.mpq") +
                          "\" could not be read (the jungle tileset): it is a FIFO"),
              std::string::npos)
        << reason;
}
#endif

TEST_F(GameArchiveTilesetTest, AFolderWithoutArchivesHasNoTileset) {
    ArchiveTilesetSource source(*fs, control, dir.path().string());
    EXPECT_TRUE(source.Archives().empty());
    Tileset tileset;
    std::string reason;
    EXPECT_FALSE(LoadTileset(source, "jungle", tileset, reason));
    EXPECT_NE(reason.find("jungle.cv5 is not in the game archives in"), std::string::npos)
        << reason;
}

} // namespace
} // namespace tessary
