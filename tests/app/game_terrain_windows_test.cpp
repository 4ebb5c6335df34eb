// The windows with game data of the test's own making: the preview and the Resize Map dialog
// draw the terrain (or say why they cannot), mark what the user switches on and what a resize
// removes; Options finds, stores and describes the game data, and the command line reads the
// same setting.

#include "app/main_window.h"
#include "app/map_window.h"
#include "app/number_box.h"
#include "app/options_dialog.h"
#include "app/preview_window.h"
#include "app/resize_map_dialog.h"
#include "app_fakes.h"
#include "cli/cli_context.h"
#include "game_view/game_terrain.h"
#include "game_view/resize_marks.h"
#include "game_view/tile_pictures.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "kit/tileset_bytes.h"
#include "platform/system_services.h"
#include "settings/reg_access.h"
#include "settings/startup_settings.h"
#include "support/fake_environment.h"
#include "support/folder_tileset.h"
#include "support/memory_registry.h"
#include "terrain_view/tile_picture.h"
#include "tileset/map_tileset.h"
#include "window_contents.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sstream>

namespace tessary {
namespace {

using test::Child;
using test::Section;
using test::U16;

constexpr int kWidth = 12, kHeight = 8;

// The line under the pictures that says how the tiles are drawn (and how to find the game data).
QString TerrainLineOf(const PreviewWindow& preview) {
    return Child<QLabel>(preview, "terrainLine")->text();
}
QString TerrainLineOf(const ResizeMapDialog& dialog) {
    return Child<QLabel>(dialog, "TerrainLine")->text();
}
// What the line under "Game data" says, whole (the line itself may be cut short).
QString GameDataNoteOf(const OptionsDialog& dialog) {
    return Child<QLabel>(dialog, "gameDataNote")->toolTip();
}

std::string Unit(std::uint16_t x, std::uint16_t y, std::uint16_t type, std::uint8_t owner) {
    std::string r = std::string(4, '\0') + U16(x) + U16(y) + U16(type) + std::string(6, '\0');
    r += static_cast<char>(owner);
    return r + std::string(kUnitRecordBytes - r.size(), '\0');
}

std::string Mtxm() {
    std::string tiles;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        tiles += U16(static_cast<std::uint32_t>((i % 4) << 4 | (i * 7) % 16));
    }
    return tiles;
}

// A 12 x 8 jungle map: player 2 starts near the top left, a mineral field lies near the right
// edge.
std::string JungleMap() {
    return Section("ERA ", U16(4)) + test::DimSection(kWidth, kHeight) + Section("MTXM", Mtxm()) +
           Section("UNIT", Unit(48, 48, kStartLocationType, 1) + Unit(360, 200, 176, 11));
}

class GameTerrainWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteTilesetFiles(game + "/tileset", tables, "jungle");
        path = dir.file("map.chk");
        test::WriteFileBytes(path, JungleMap());
        terrain.UseFolder(game);
        t.services.terrain = &terrain;
        map = window.OpenFile(path);
        ASSERT_NE(map, nullptr);
    }
    PreviewWindow* Preview() {
        window.Preview();
        PreviewWindow* preview = PreviewOf(test::Workspace(window), map);
        EXPECT_NE(preview, nullptr);
        if (preview != nullptr) {
            preview->SetZoom(4);
        }
        return preview;
    }
    Tileset Loaded() { return test::LoadFolderTileset(fs, game); }
    // A program started from its own folder `name` of the scratch folder, with no game installed.
    test::FakeEnvironment ProgramIn(const std::string& name) {
        test::FakeEnvironment env;
        env.applicationFolder = dir.file(name);
        env.workingFolder = dir.file(name);
        std::filesystem::create_directories(env.applicationFolder);
        return env;
    }
    static QAction* Switch(PreviewWindow& preview, const char* name) {
        return Child<QAction>(preview, name);
    }

    test::TempDir dir;
    std::string game = dir.file("game");
    test::TilesetTables tables = test::SyntheticTileset(4, 24, 40, 3);
    SystemFileSystem fs;
    test::TestServices t;
    GameTerrain terrain{t.fs, t.mpq};
    MainWindow window{t.services};
    std::string path;
    MapWindow* map = nullptr;
};

TEST_F(GameTerrainWindowsTest, ThePreviewDrawsTheTerrainWithTheMarkersAndOverlaysSwitchedOn) {
    PreviewWindow* preview = Preview();
    ASSERT_NE(preview, nullptr);
    const Tileset tileset = Loaded();
    EXPECT_TRUE(preview->ShowsGameTerrain());
    EXPECT_NE(TerrainLineOf(*preview).indexOf("jungle tileset"), -1)
        << TerrainLineOf(*preview).toStdString();

    const MapMarkers markers = MarkersOf(map->Document());
    const auto expected = [&](const MarkerLayers& layers, const TerrainOverlays& overlays) {
        std::uint64_t unresolved = 0;
        RgbaImage image =
            RenderTerrainAt(&tileset, Mtxm(), kWidth, kHeight, 4, overlays, unresolved);
        DrawMarkers(markers, layers, 4, image);
        return image;
    };
    // Start locations and resources are marked from the first picture on.
    EXPECT_EQ(preview->Pictures().Image(TerrainLayer::Tiles),
              expected({true, true, false, false, false}, {}));

    Switch(*preview, "showStarts")->setChecked(false);
    Switch(*preview, "showResources")->setChecked(false);
    Switch(*preview, "showWalkable")->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->Pictures().Image(TerrainLayer::Tiles), expected({}, {true, false, false}));
    EXPECT_NE(expected({}, {true, false, false}), expected({}, {}));

    // Typing into a box redraws the terrain too, as the value pictures.
    auto* newWidth = Child<NumberBox>(*map, "newWidthBox");
    newWidth->setFocus();
    newWidth->selectAll();
    QTest::keyClicks(newWidth, "8");
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->Pictures().edit.layout.width, 8u);
    EXPECT_TRUE(preview->ShowsGameTerrain());
}

TEST_F(GameTerrainWindowsTest, WithoutUsableGameDataThePreviewShowsTheValueColoursAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"no game data", [&] { t.services.terrain = nullptr; }, "Options, \"Game data\""},
        {"a palette cut short",
         [&] {
             test::WriteFileBytes(game + "/tileset/jungle.wpe", std::string(1000, '\x10'));
             terrain.UseFolder(game);
             t.services.terrain = &terrain;
         },
         "jungle.wpe"},
        {"a folder without the tileset",
         [&] {
             terrain.UseFolder(dir.file("empty"));
             t.services.terrain = &terrain;
         },
         "Options, \"Game data\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        PreviewWindow* preview = Preview();
        ASSERT_NE(preview, nullptr);
        preview->Refresh();
        EXPECT_FALSE(preview->ShowsGameTerrain());
        const std::string line = TerrainLineOf(*preview).toStdString();
        EXPECT_NE(line.find("colours of their values"), std::string::npos) << line;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        RgbaImage values = RenderTiles(Mtxm(), kWidth, kHeight, 4);
        DrawMarkers(MarkersOf(map->Document()), preview->Markers(), 4, values);
        EXPECT_EQ(preview->Pictures().Image(TerrainLayer::Tiles), values);
        EXPECT_FALSE(Switch(*preview, "showWalkable")->isEnabled());
        EXPECT_FALSE(preview->Overlays().Any());
    }
}

// Protected maps set the high bits of "ERA " (0xE19C here); the game, and so both windows, read
// the low three: jungle, drawn exactly as the plain jungle map.
TEST_F(GameTerrainWindowsTest, AProtectedMapsEraIsReadByItsLowThreeBits) {
    PreviewWindow* plain = Preview();
    ASSERT_NE(plain, nullptr);
    const RgbaImage expected = plain->Pictures().Image(TerrainLayer::Tiles);

    const std::string other = dir.file("protected.chk");
    std::string bytes = JungleMap();
    bytes[8] = '\x9c';
    bytes[9] = '\xe1';
    test::WriteFileBytes(other, bytes);
    map = window.OpenFile(other);
    ASSERT_NE(map, nullptr);
    PreviewWindow* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->ShowsGameTerrain());
    const std::string line = TerrainLineOf(*preview).toStdString();
    EXPECT_NE(line.find("jungle tileset"), std::string::npos) << line;
    EXPECT_EQ(line.find("not in this tileset"), std::string::npos) << line;
    EXPECT_EQ(preview->Pictures().Image(TerrainLayer::Tiles), expected);

    ResizeMapDialog dialog(map->Document().Sects(), {kWidth, kHeight}, other, map->EditParams(),
                           nullptr, nullptr, &terrain);
    EXPECT_TRUE(dialog.ShowsGameTerrain());
    EXPECT_NE(TerrainLineOf(dialog).indexOf("jungle tileset"), -1)
        << TerrainLineOf(dialog).toStdString();
}

TEST_F(GameTerrainWindowsTest, ResizeMapShowsTheTerrainAndMarksWhatTheResizeRemoves) {
    ResizeMapDialog dialog(map->Document().Sects(), {kWidth, kHeight}, path, map->EditParams(),
                           nullptr, nullptr, &terrain);
    EXPECT_TRUE(dialog.ShowsGameTerrain());
    EXPECT_NE(TerrainLineOf(dialog).indexOf("jungle tileset"), -1);
    Child<QComboBox>(dialog, "NewMapWidth")->setEditText("8"); // the mineral field at x 360 goes
    ASSERT_TRUE(dialog.Result().ready) << dialog.Result().sentence;
    EXPECT_EQ(dialog.Result().planned.report.units.removed, 1u);

    const RgbaImage& picture = dialog.Picture();
    const int scale = ResizePictureScale({kWidth, kHeight}, 256); // the map now: 256 / 12
    EXPECT_EQ(picture.At(360 * scale / 32, 200 * scale / 32), kRemovedColour);
    // The columns that go are hatched; the ones that stay are not.
    int hatched = 0;
    for (int x = 8 * scale + 2; x < kWidth * scale; ++x) {
        hatched += picture.At(x, 0) == kRemovedColour ? 1 : 0;
    }
    EXPECT_GT(hatched, 0);
    EXPECT_NE(picture.At(2 * scale, 5 * scale), kRemovedColour);
    // The map has no ISOM section: the map now and its tiles after, side by side.
    EXPECT_EQ(dialog.PictureLefts()[1], kWidth * scale + ResizeView::kGap);
    EXPECT_EQ(picture.Width(),
              dialog.PictureLefts()[1] + 8 * ResizePictureScale({8, kHeight}, 320));

    // The markers can be switched off; what goes is marked whatever the box says.
    const RgbaImage marked = dialog.Picture();
    Child<QCheckBox>(dialog, "ShowMarkers")->setChecked(false);
    EXPECT_NE(dialog.Picture(), marked);
    EXPECT_EQ(dialog.Picture().At(360 * scale / 32, 200 * scale / 32), kRemovedColour);
}

TEST_F(GameTerrainWindowsTest, OptionsStoresTheChosenFolderSaysWhatItHoldsAndTheCliReadsIt) {
    test::MemoryRegistry store;
    test::FakeEnvironment env = ProgramIn("app");
    {
        OptionsDialog dialog(t.fileDialog, store, env, fs, t.messages, nullptr, &t.mpq);
        // Nothing chosen, no game installed: the line says where it looked.
        EXPECT_NE(GameDataNoteOf(dialog).indexOf("No game data was found"), -1)
            << GameDataNoteOf(dialog).toStdString();
        dialog.askGameDataFolder = [&](QWidget*, const QString&) {
            return QString::fromStdString(game);
        };
        Child<QPushButton>(dialog, "chooseGameDataButton")->click();
        EXPECT_EQ(Child<QLineEdit>(dialog, "gameDataBox")->text().toStdString(), game);
        EXPECT_NE(GameDataNoteOf(dialog).indexOf("1 of the eight tilesets (jungle;"), -1)
            << GameDataNoteOf(dialog).toStdString();
        // The note keeps its sentence whole; only the folder it names may lose its middle.
        const QString shown = Child<QLabel>(dialog, "gameDataNote")->text();
        const QString whole = GameDataNoteOf(dialog);
        const qsizetype close = whole.lastIndexOf(QLatin1Char('"'));
        const qsizetype open = whole.lastIndexOf(QLatin1Char('"'), close - 1);
        ASSERT_GT(open, 0) << whole.toStdString();
        EXPECT_TRUE(shown.startsWith(whole.left(open + 1))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(whole.mid(close))) << shown.toStdString();
        Child<QPushButton>(dialog, "okButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(GetRegValue(store, SettingsValuePath(kGameDataValueName)), game);

    // The command line draws with the same setting.
    std::ostringstream out, err;
    cli::CliContext context{fs, t.mpq};
    context.registry = &store;
    context.environment = &env;
    const std::string picture = dir.file("map.png");
    EXPECT_EQ(cli::RunPreview(context, {path, picture, "--layer", "terrain"}, out, err), 0)
        << err.str();
    EXPECT_NE(out.str().find("tileset jungle"), std::string::npos) << out.str() << err.str();
}

TEST_F(GameTerrainWindowsTest, OptionsRefusesAGameDataFolderThatIsNotThere) {
    test::MemoryRegistry store;
    test::FakeEnvironment env = ProgramIn("app");
    OptionsDialog dialog(t.fileDialog, store, env, fs, t.messages, nullptr, &t.mpq);
    auto* box = Child<QLineEdit>(dialog, "gameDataBox");
    box->setText(QString::fromStdString(dir.file("gone")));
    emit box->textEdited(box->text());
    emit box->editingFinished();
    EXPECT_NE(GameDataNoteOf(dialog).indexOf("is not there"), -1)
        << GameDataNoteOf(dialog).toStdString();
    Child<QPushButton>(dialog, "okButton")->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(t.messages.shown.empty());
    EXPECT_NE(t.messages.shown.back().text.find("does not exist"), std::string::npos);
    EXPECT_EQ(GetRegValue(store, SettingsValuePath(kGameDataValueName), "unset"), "unset");
}

TEST_F(GameTerrainWindowsTest, ThePreviewFollowsTheGameDataChosenUnderOptions) {
    test::MemoryRegistry store;
    test::FakeEnvironment env;
    GameTerrain fromSettings(t.fs, t.mpq, &store, &env);
    t.services.terrain = &fromSettings;
    t.services.ShowOptions = [&](QWidget*) {
        CreateRegKey(store, SettingsKey);
        SetRegValue(store, SettingsValuePath(kGameDataValueName), game);
    };
    PreviewWindow* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->ShowsGameTerrain());
    window.optionsAction->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview->ShowsGameTerrain()) << TerrainLineOf(*preview).toStdString();
}

} // namespace
} // namespace tessary
