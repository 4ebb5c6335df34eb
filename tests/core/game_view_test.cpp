// What the windows draw with: the game data found from the settings or a folder, the sentence
// under Options, and the marks of what a resize removes agreeing with the resize itself.

#include "game_view/game_terrain.h"
#include "game_view/resize_marks.h"
#include "game_view/resize_view.h"
#include "game_view/tile_pictures.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "kit/tileset_bytes.h"
#include "map_resize/map_resize.h"
#include "platform/system_services.h"
#include "settings/reg_access.h"
#include "settings/startup_settings.h"
#include "support/fake_archive_control.h"
#include "support/fake_environment.h"
#include "support/memory_registry.h"
#include "tileset/map_tileset.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tessary {
namespace {

using test::DimSection;
using test::Section;
using test::U16;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class GameTerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteTilesetFiles(game + "/tileset", tables, "jungle");
        test::WriteTilesetFiles(game + "/tileset", tables, "badlands");
        env.applicationFolder = dir.file("app");
    }
    void ChooseGameData(const std::string& folder) {
        CreateRegKey(store, SettingsKey);
        SetRegValue(store, SettingsValuePath(kGameDataValueName), folder);
    }

    test::TempDir dir;
    std::string game = dir.file("game");
    test::TilesetTables tables = test::SyntheticTileset(4, 24, 40, 1);
    SystemFileSystem fs;
    test::FakeArchiveControl mpq;
    test::MemoryRegistry store;
    test::FakeEnvironment env;
};

// The game reads the low three bits of "ERA "; protected maps fill the rest to mislead editors.
// The values are those of real ladder and protected maps.
TEST(EraOf, IsTheLowThreeBitsOfTheFirstEraSection) {
    const struct {
        std::string sections;
        std::uint32_t era;
    } cases[] = {
        {Section("ERA ", U16(4)), 4},
        {Section("ERA ", U16(156)), 4},   // jungle
        {Section("ERA ", U16(57637)), 5}, // desert
        {Section("ERA ", U16(57632)), 0}, // badlands
        {Section("ERA ", U16(89)), 1},    // platform
        {Section("ERA ", U16(0xFFFF)), 7},
        {Section("ERA ", U16(6) + "xy"), 6},                    // longer than its u16
        {Section("ERA ", U16(3)) + Section("ERA ", U16(5)), 3}, // the first is read
        {Section("ERA ", "\x04"), kNoEra},                      // less than two bytes
        {Section("ERA ", ""), kNoEra},
        {DimSection(4, 4), kNoEra},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SectionList sects;
        sects.SplitSects(cases[i].sections);
        EXPECT_EQ(EraOf(sects), cases[i].era) << "case " << i;
    }
}

TEST_F(GameTerrainTest, EachMapGetsItsTilesetOrOneLineSayingWhyNotAndHowToFindTheData) {
    // A damaged group file: one byte short of two whole records.
    test::WriteFileBytes(game + "/tileset/desert.cv5", std::string(2 * kCv5RecordBytes - 1, 'x'));
    GameTerrain terrain(fs, mpq);
    terrain.UseFolder(game);
    struct Case {
        std::uint32_t era;
        const char* tileset; // null: the value colours
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {4, "jungle", {"as the game draws them", "jungle tileset", game}},
        {0, "badlands", {"badlands tileset"}},
        {5, nullptr, {"colours of their values", "desert.cv5", kHowToFindGameData}},
        {2, nullptr, {"colours of their values", "install.cv5", kHowToFindGameData}},
        {kNoEra, nullptr, {"no \"ERA \" section", kHowToFindGameData}},
    };
    for (const Case& c : cases) {
        const TerrainChoice choice = terrain.ChooseFor(c.era);
        SCOPED_TRACE("era " + std::to_string(c.era) + ": " + choice.line);
        EXPECT_EQ(choice.DrawsTerrain(), c.tileset != nullptr);
        if (c.tileset == nullptr) {
            EXPECT_EQ(choice.tileset, nullptr);
        } else {
            ASSERT_NE(choice.tileset, nullptr);
            EXPECT_EQ(choice.tileset->name, c.tileset);
        }
        for (const std::string& part : c.said) {
            EXPECT_TRUE(Has(choice.line, part)) << part;
        }
        EXPECT_EQ(choice.line.find('\n'), std::string::npos);
    }
}

TEST_F(GameTerrainTest, FollowsTheSettingAndKeepsItsTilesetsUntilTheFolderChanges) {
    const std::string other = dir.file("other");
    test::WriteTilesetFiles(other, test::SyntheticTileset(4, 24, 40, 7), "jungle");

    GameTerrain terrain(fs, mpq, &store, &env);
    // No setting and no install folder: the value colours, and why.
    TerrainChoice choice = terrain.ChooseFor(4);
    EXPECT_EQ(choice.tileset, nullptr);
    EXPECT_TRUE(Has(choice.line, "No game data was found")) << choice.line;
    EXPECT_TRUE(Has(choice.line, "the game's folder \"")) << choice.line;
    EXPECT_TRUE(Has(choice.line, "\" is not there.")) << choice.line;

    ChooseGameData(game);
    terrain.Reload();
    choice = terrain.ChooseFor(4);
    ASSERT_NE(choice.tileset, nullptr) << choice.line;
    const Tileset* first = choice.tileset;
    const auto firstPalette = first->palette; // the tileset goes with its folder
    const auto generation = terrain.Generation();
    terrain.Reload(); // nothing changed: nothing is read again
    EXPECT_EQ(terrain.ChooseFor(4).tileset, first);
    EXPECT_EQ(terrain.Generation(), generation);

    ChooseGameData(other);
    terrain.Reload();
    EXPECT_GT(terrain.Generation(), generation);
    choice = terrain.ChooseFor(4);
    ASSERT_NE(choice.tileset, nullptr) << choice.line;
    EXPECT_NE(choice.tileset->palette, firstPalette);
    EXPECT_TRUE(Has(choice.line, other));

    ChooseGameData(dir.file("gone"));
    terrain.Reload();
    choice = terrain.ChooseFor(4);
    EXPECT_EQ(choice.tileset, nullptr);
    EXPECT_TRUE(Has(choice.line, dir.file("gone") + "\", is not there")) << choice.line;
}

TEST_F(GameTerrainTest, MendedFilesAreReadAgainWhenAskedFor) {
    test::WriteFileBytes(game + "/tileset/jungle.vr4", std::string(10, 'x'));
    GameTerrain terrain(fs, mpq);
    terrain.UseFolder(game);
    EXPECT_EQ(terrain.ChooseFor(4).tileset, nullptr);
    test::WriteTilesetFiles(game + "/tileset", tables, "jungle");
    EXPECT_EQ(terrain.ChooseFor(4).tileset, nullptr); // read once a run...
    terrain.UseFolder(game);                          // ...until the user asks again
    EXPECT_NE(terrain.ChooseFor(4).tileset, nullptr);
}

TEST_F(GameTerrainTest, TheOptionsLineSaysTheEditionAndTheTilesetsFoundOrWhyNone) {
    const std::string empty = dir.file("empty");
    const std::string newer = dir.file("newer");
    const std::string classic = dir.file("classic");
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(newer + "/Data/data");
    test::WriteFileBytes(newer + "/.build.info", "x");
    std::filesystem::create_directories(classic);
    // The toy archives of the fake control: ice in the expansion's, badlands in the base's.
    test::WriteFileBytes(classic + "/BrooDat.mpq",
                         test::FakeArchiveControl::Build({{"tileset\\ice.cv5", "x"}}));
    test::WriteFileBytes(classic + "/StarDat.mpq",
                         test::FakeArchiveControl::Build({{"tileset\\badlands.cv5", "x"}}));
    struct Case {
        GameDataFolderLookup lookup;
        bool withArchives;
        std::string said;
    };
    const std::vector<Case> cases = {
        {{game, true, true},
         true,
         "The classic edition's extracted files: 2 of the eight tilesets (badlands, jungle;"},
        {{classic, true, false},
         true,
         "The classic edition (1.16.1 or earlier): 2 of the eight tilesets (badlands, ice;"},
        {{classic, true, false}, false, "BrooDat.mpq, StarDat.mpq"},
        {{dir.file("gone"), false, true}, true, "the folder chosen, \"" + dir.file("gone")},
        {{"C:\\Starcraft", false, false}, true, "the game's folder \"C:\\Starcraft\""},
        {{empty, true, true}, true, "holds no tileset files"},
        // The fake control reads no storage: its reason is said, with what to do instead.
        {{newer, true, true}, true, "data storage in \"" + newer + "\" could not be read: "},
        {{newer, true, true}, false, "its tilesets are read through the archive helper"},
    };
    for (const Case& c : cases) {
        const std::string note = GameDataNote(fs, c.withArchives ? &mpq : nullptr, c.lookup);
        EXPECT_TRUE(Has(note, c.said)) << c.lookup.folder << ": " << note;
    }
}

// A 6 x 4 map with units, a sprite and locations at known places (game pixels, 32 a tile).
std::string U32(std::uint32_t v) {
    return U16(v & 0xFFFF) + U16(v >> 16);
}
std::string Unit(std::uint16_t x, std::uint16_t y, std::uint16_t type, std::uint8_t owner) {
    std::string r = U32(0) + U16(x) + U16(y) + U16(type) + std::string(6, '\0');
    r += static_cast<char>(owner);
    return r + std::string(kUnitRecordBytes - r.size(), '\0');
}
std::string Location(std::uint32_t l, std::uint32_t t, std::uint32_t r, std::uint32_t b) {
    return U32(l) + U32(t) + U32(r) + U32(b) + U16(1) + U16(0);
}

SectionList CraftedMap() {
    const std::string units = Unit(16, 16, kStartLocationType, 0) + Unit(176, 112, 176, 11) +
                              Unit(100, 60, 40, 2) + Unit(190, 20, kGeyserType, 11);
    const std::string sprites = U16(1) + U16(180) + U16(120) + std::string(4, '\0') + U16(1) +
                                U16(40) + U16(40) + std::string(4, '\0');
    const std::string locations = Location(0, 0, 64, 64) + Location(128, 64, 192, 128) +
                                  Location(32, 32, 96, 96) + std::string(20 * 60, '\0') +
                                  Location(0, 0, 192, 128);
    SectionList sects;
    sects.SplitSects(DimSection(6, 4) + Section("MTXM", std::string(6 * 4 * 2, '\x10')) +
                     Section("UNIT", units) + Section("THG2", sprites) +
                     Section("MRGN", locations) + Section("STR ", U16(1) + U16(4) + "L\0"));
    return sects;
}

TEST(ResizeMarks, WhatIsMarkedRemovedIsWhatTheResizeRemoves) {
    const SectionList sects = CraftedMap();
    const MapMarkers markers = MarkersOf(sects);
    ASSERT_EQ(markers.units.size(), 4u);
    ASSERT_EQ(markers.sprites.size(), 2u);
    ASSERT_EQ(markers.locations.size(), 3u); // "Anywhere" is never among them
    struct Case {
        MapSize to;
        TileOffset offset;
    };
    const std::vector<Case> cases = {
        {{6, 4}, {0, 0}},   {{4, 4}, {0, 0}}, {{6, 2}, {0, 0}},
        {{6, 4}, {-4, 0}},  {{8, 6}, {2, 1}}, {{3, 3}, {-2, -1}},
        {{4, 2}, {-4, -2}}, {{1, 1}, {0, 0}}, {{9, 9}, {4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.width) + " x " + std::to_string(c.to.height) + " at " +
                     std::to_string(c.offset.dx) + ", " + std::to_string(c.offset.dy));
        MapResizeRequest request;
        request.size = c.to;
        request.offset = c.offset;
        ResizedSections planned;
        if (const auto refusal = PlanMapResize(sects, request, "map.chk", planned)) {
            ADD_FAILURE() << refusal->sentence;
            continue;
        }
        const RemovedMarkers removed = RemovedByResize(markers, c.to, c.offset);
        const MapResizeReport& report = planned.report;
        EXPECT_EQ(removed.units.size(), report.units.removed);
        EXPECT_EQ(removed.sprites.size(), report.sprites.removed);
        EXPECT_EQ(removed.cutLocations.size(), report.locationsCut);
        // And what stays is what the resized sections hold.
        const MapMarkers after = MarkersAfterResize(sects, planned);
        EXPECT_EQ(after.units.size(), markers.units.size() - removed.units.size());
        EXPECT_EQ(after.sprites.size(), markers.sprites.size() - removed.sprites.size());
    }
}

TEST(ResizeMarks, TheTilesThatGoAreHatchedAndTheUnitsThatGoCrossedOut) {
    const SectionList sects = CraftedMap();
    const int scale = 8;
    const RgbaImage blank(6 * scale, 4 * scale, {100, 100, 100, 255});
    RgbaImage marked = blank;
    const MapSize to{4, 4}; // the two right-hand columns go
    const RemovedMarkers removed = RemovedByResize(MarkersOf(sects), to, {0, 0});
    ASSERT_EQ(removed.units.size(), 2u); // the mineral field at x 176 and the geyser at x 190
    MarkRemovals(marked, removed, to, {0, 0}, scale);

    // Inside the new edges (clear of their frame and of every mark) nothing changes.
    EXPECT_EQ(marked.At(10, 20), blank.At(10, 20));
    // Outside them every pixel is darkened, on a hatching line or on the white edge of a cross.
    const Rgba edge{255, 255, 255, 255};
    for (int y = 0; y < marked.Height(); ++y) {
        for (int x = 4 * scale + 2; x < marked.Width(); ++x) {
            const Rgba p = marked.At(x, y);
            ASSERT_TRUE(p == kRemovedColour || p.r < 100 || p == edge) << x << ", " << y;
        }
    }
    // The mineral field's centre, crossed out in the removal colour.
    EXPECT_EQ(marked.At(176 * scale / 32, 112 * scale / 32), kRemovedColour);
}

TEST(ResizeView, ThreePicturesAndNoneWhenTheFormIsNotReady) {
    const SectionList sects = CraftedMap();
    ResizeView view(sects, {6, 4}, nullptr, false, 64, MarkerLayers{true, true, true, false, true});
    ResizeForm form;
    form.widthText = "4";
    form.heightText = "4";
    form.anchor = Anchor::TopLeft;
    const ResizeFormResult ready = JudgeResizeForm(sects, {6, 4}, form, "map.chk");
    ASSERT_TRUE(ready.ready) << ready.sentence;
    const RgbaImage picture = view.Render(ready);
    // 64 / 6 is 10 pixels a tile now, 64 / 4 is 8 after (at most 8).
    EXPECT_EQ(view.Lefts()[1], 6 * 8 + ResizeView::kGap);
    EXPECT_EQ(picture.Height(), 4 * 8);
    EXPECT_FALSE(picture.IsEmpty());

    form.widthText = "0";
    EXPECT_TRUE(view.Render(JudgeResizeForm(sects, {6, 4}, form, "map.chk")).IsEmpty());
}

TEST(TerrainAtWindowScales, EveryScaleFromOneToEightGivesWholeTilesAndCountsTheUnresolved) {
    Tileset tileset;
    std::string reason;
    const test::TilesetTables tables = test::SyntheticTileset();
    ASSERT_TRUE(ParseCv5(test::Cv5Bytes(tables), "cv5", tileset, reason) &&
                ParseVx4(test::Vx4Bytes(tables), false, "vx4", tileset, reason) &&
                ParseVr4(test::Vr4Bytes(tables), "vr4", tileset, reason) &&
                ParseWpe(test::WpeBytes(tables), "wpe", tileset, reason))
        << reason;
    // 3 x 2 tiles, the last one of a group past the tileset's four.
    const std::string mtxm = U16(0x00) + U16(0x11) + U16(0x22) + U16(0x05) + U16(0x31) + U16(0x90);
    for (int scale = 1; scale <= 8; ++scale) {
        std::uint64_t unresolved = 0;
        const RgbaImage picture = RenderTerrainAt(&tileset, mtxm, 3, 2, scale, {}, unresolved);
        EXPECT_EQ(picture.Width(), 3 * scale) << scale;
        EXPECT_EQ(picture.Height(), 2 * scale) << scale;
        EXPECT_EQ(unresolved, 1u) << scale;
        EXPECT_EQ(picture.At(3 * scale - 1, 2 * scale - 1), kUnresolvedTileColour) << scale;
    }
    // The picture a window keeps follows every change of what it is drawn from.
    TerrainPictureCache cache;
    std::uint64_t unresolved = 0;
    const std::string other = U16(0x00) + U16(0x00) + U16(0x00) + U16(0x00) + U16(0x00) + U16(0x00);
    const auto drawn = [&](const std::string& tiles, int scale, const TerrainOverlays& overlays) {
        std::uint64_t count = 0;
        return RenderTerrainAt(&tileset, tiles, 3, 2, scale, overlays, count);
    };
    EXPECT_EQ(cache.Get(&tileset, 1, mtxm, 3, 2, 4, {}, unresolved), drawn(mtxm, 4, {}));
    EXPECT_EQ(cache.Get(&tileset, 1, other, 3, 2, 4, {}, unresolved), drawn(other, 4, {}));
    EXPECT_EQ(unresolved, 0u);
    EXPECT_EQ(cache.Get(&tileset, 1, other, 3, 2, 2, {}, unresolved), drawn(other, 2, {}));
    EXPECT_EQ(cache.Get(&tileset, 2, mtxm, 3, 2, 2, {}, unresolved), drawn(mtxm, 2, {}));
    EXPECT_EQ(unresolved, 1u);
    std::uint64_t all = 0;
    const RgbaImage noTileset = RenderTerrainAt(nullptr, mtxm, 3, 2, 2, {}, all);
    EXPECT_EQ(cache.Get(nullptr, 2, mtxm, 3, 2, 2, {}, unresolved), noTileset);
    EXPECT_EQ(unresolved, 6u);

    EXPECT_EQ(UnresolvedTilesLine(0), "");
    EXPECT_EQ(UnresolvedTilesLine(12),
              "12 tiles are not in this tileset and are drawn in magenta.");
}

} // namespace
} // namespace tessary
