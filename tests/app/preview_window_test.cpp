#include "app/main_window.h"
#include "app/map_status_bar.h"
#include "app/map_window.h"
#include "app/number_box.h"
#include "app/preview_window.h"
#include "app_fakes.h"
#include "kit/real_maps_required.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "map_document/map_document.h"
#include "platform/system_services.h"
#include "scenario/little_endian.h"
#include "support/fake_archive_control.h"
#include "support/run_program.h"
#include "terrain_view/isom_picture.h"
#include "terrain_view/terrain_palette.h"
#include "terrain_view/terrain_pictures.h"
#include "window_contents.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace tessary {
namespace {

using test::Section;

// A 4 x 2 map with its whole ISOM and tile data.
std::string SmallMap() {
    return Section("DIM ", little_endian::Bytes16(4) + little_endian::Bytes16(2)) +
           Section("ISOM", std::string(72, '\x20')) + Section("MTXM", std::string(16, '\x31'));
}

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("map.chk");
        test::WriteFileBytes(path, SmallMap());
        map = window.OpenFile(path);
        ASSERT_NE(map, nullptr);
        window.Preview();
        preview = PreviewOf(test::Workspace(window), map);
        ASSERT_NE(preview, nullptr);
        QCoreApplication::processEvents();
    }

    test::TempDir dir;
    test::TestServices t;
    MainWindow window{t.services};
    std::string path;
    MapWindow* map = nullptr;
    PreviewWindow* preview = nullptr;
};

TEST_F(PreviewWindowTest, IsTitledAfterItsMapAndStandsForItAsTheActiveWindow) {
    EXPECT_EQ(preview->windowTitle(), QString::fromStdString(path) + " - Preview");
    EXPECT_EQ(window.ActiveMap(), map);
    // Asking again shows the same preview.
    window.Preview();
    EXPECT_EQ(test::Workspace(window)->subWindowList().size(), 2);
    map->SetCaption(dir.file("other.chk"));
    EXPECT_EQ(preview->windowTitle(), QString::fromStdString(dir.file("other.chk")) + " - Preview");
}

TEST_F(PreviewWindowTest, TypingIntoABoxUpdatesTheResultOnceTheKeysAreHandled) {
    preview->SetZoom(1);
    EXPECT_EQ(preview->Pictures().edit.layout.width, 4u);
    test::Child<NumberBox>(*map, "newWidthBox")->setFocus();
    test::Child<NumberBox>(*map, "newWidthBox")->selectAll();
    QTest::keyClicks(test::Child<NumberBox>(*map, "newWidthBox"), "8");
    // The typing returns before the pictures are drawn again.
    EXPECT_EQ(preview->Pictures().edit.layout.width, 4u);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->Pictures().edit.layout.width, 8u);
    EXPECT_EQ(preview->Pictures().Image(TerrainLayer::Result).Width(), (8 / 2 + 1) * 2);

    test::Child<QCheckBox>(*map, "fillBox")->setChecked(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(preview->Pictures().edit.fill);
    EXPECT_FALSE(preview->Pictures().edit.kept.has_value());
}

TEST_F(PreviewWindowTest, ZoomSetsThePixelsPerTileAndFitFitsTheWindow) {
    for (int s : {1, 2, 4, 8}) {
        preview->SetZoom(s);
        EXPECT_EQ(preview->Pictures().pixelsPerTile, s);
        EXPECT_EQ(preview->Pictures().Image(TerrainLayer::Tiles).Width(), 4 * s);
    }
    window.show();
    preview->parentWidget()->resize(600, 400);
    QCoreApplication::processEvents();
    preview->SetZoom(0);
    // A 4 x 2 map fits at the largest scale.
    EXPECT_EQ(preview->Pictures().pixelsPerTile, 8);
}

TEST_F(PreviewWindowTest, ExportWritesWhatIsShownAsPng) {
    preview->SetZoom(2);
    const QString out = QString::fromStdString(dir.file("shown.png"));
    ASSERT_TRUE(preview->ExportTo(out));
    QImage read(out);
    ASSERT_FALSE(read.isNull());
    // Pixel for pixel what the window shows, through the encoder the command line uses.
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32),
              preview->ShownImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(t.messages.shown.empty());

    EXPECT_FALSE(preview->ExportTo(QString::fromStdString(dir.file("no/such/folder/x.png"))));
    EXPECT_EQ(t.messages.shown.size(), 1u);
}

// A file name may hold an escape character or a line break, which could garble a message. The text
// must show them as visible codes, here \x1b and \x0a, and hold neither raw character anywhere.
TEST_F(PreviewWindowTest, ExportMessagesShowNamesWithControlCharactersEscaped) {
    const std::string odd = "red\x1b[31m\nline";
    const std::string shown = "red\\x1b[31m\\x0aline";
    struct Case {
        std::string target;
        const char* says;
    };
    const Case cases[] = {
        {dir.file(odd + ".txt"), "does not end in \".png\""},
        {dir.file(odd + "/picture.png"), "Could not export"}, // no such folder
    };
    for (const Case& c : cases) {
        t.messages.shown.clear();
        EXPECT_FALSE(preview->ExportTo(QString::fromStdString(c.target)));
        ASSERT_EQ(t.messages.shown.size(), 1u) << c.says;
        const std::string& text = t.messages.shown[0].text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find(shown), std::string::npos) << text;
        EXPECT_EQ(text.find_first_of("\x1b\n"), std::string::npos) << text;
    }
}

// The button adds the ending the chosen name lacks, and never writes over the map it shows.
TEST_F(PreviewWindowTest, ExportNamesThePictureDotPngAndNeverReplacesTheMap) {
    QString chosen;
    preview->askExportPath = [&](QWidget*, const QString&) { return chosen; };
    const auto exportButton = test::Child<QPushButton>(*preview, "export");

    chosen = QString::fromStdString(dir.file("shot"));
    exportButton->click();
    EXPECT_FALSE(QImage(QString::fromStdString(dir.file("shot.png"))).isNull());
    // The dialog asked about "shot", not "shot.png": replacing that is asked now, No keeps it.
    const std::string first = test::ReadFileBytes(dir.file("shot.png"));
    test::WriteFileBytes(dir.file("shot.png"), "an earlier picture");
    chosen = QString::fromStdString(dir.file("shot"));
    exportButton->click();
    ASSERT_EQ(t.messages.asked.size(), 1u);
    EXPECT_NE(t.messages.asked[0].text.find("already exists"), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(dir.file("shot.png")), "an earlier picture");
    t.messages.answers = {true};
    exportButton->click();
    EXPECT_EQ(test::ReadFileBytes(dir.file("shot.png")), first);
    chosen = QString::fromStdString(dir.file("kept.PNG"));
    exportButton->click();
    EXPECT_FALSE(QImage(QString::fromStdString(dir.file("kept.PNG"))).isNull());
    EXPECT_FALSE(std::filesystem::exists(dir.file("kept.PNG.png")));
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(test::MapStatusText(window.statusBar()), "Exported the pictures to kept.PNG");
    EXPECT_EQ(window.statusBar()->toolTip().toStdString(),
              "Exported the pictures to " + dir.file("kept.PNG"));

    // The map's own name: the question, like the file written, is the one with the ending.
    chosen = QString::fromStdString(path);
    t.messages.asked.clear();
    exportButton->click();
    EXPECT_TRUE(t.messages.asked.empty());
    EXPECT_FALSE(QImage(QString::fromStdString(path + ".png")).isNull());
    EXPECT_EQ(test::MapStatusText(window.statusBar()), "Exported the pictures to map.chk.png");
    t.messages.answers = {false};
    exportButton->click();
    ASSERT_EQ(t.messages.asked.size(), 1u);
    EXPECT_EQ(t.messages.asked[0].text, "\"" + path + ".png\" already exists. Replace it?");
    EXPECT_EQ(test::ReadFileBytes(path), SmallMap());

    std::filesystem::create_hard_link(path, dir.file("map.png"));
    chosen = QString::fromStdString(dir.file("map.png"));
    t.messages.answers = {true}; // replacing the existing "map.png" is asked first
    exportButton->click();
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_NE(t.messages.shown[0].text.find("is the map"), std::string::npos);
    EXPECT_EQ(test::ReadFileBytes(path), SmallMap());
}

// An empty map and one without ISOM: the three titles stand apart, and the ISOM picture says
// what it cannot draw.
TEST(PreviewCaptions, NeverOverlapAndNameAMissingIsomSection) {
    test::TempDir dir;
    test::TestServices t;
    MainWindow window{t.services};
    const QFontMetrics metrics = window.fontMetrics();
    int titles = 2 * SideBySideLayout::kGap;
    for (int i = 0; i < kTerrainLayerCount; ++i) {
        titles += metrics.horizontalAdvance(LayerTitle(static_cast<TerrainLayer>(i)));
    }
    struct Case {
        const char* name;
        std::string chunk;
        bool hasIsom;
    };
    const Case cases[] = {
        {"empty.chk", test::DimSection(0, 0), false},
        {"noisom.chk", test::DimSection(4, 2) + Section("MTXM", std::string(16, '\x31')), false},
        {"small.chk", SmallMap(), true},
    };
    for (const Case& c : cases) {
        test::WriteFileBytes(dir.file(c.name), c.chunk);
        MapWindow* map = window.OpenFile(dir.file(c.name));
        ASSERT_NE(map, nullptr) << c.name;
        PreviewWindow* preview = ShowPreview(t.services, test::Workspace(window), map);
        preview->Refresh();
        EXPECT_EQ(preview->Pictures().terrain.hasIsom, c.hasIsom) << c.name;
        const QImage shown = preview->ShownImage();
        EXPECT_GE(shown.width(), titles) << c.name;
        if (c.hasIsom) {
            continue;
        }
        // Dark text pixels below the titles, over the grey checker: the caption.
        const int top = metrics.height() + 8;
        bool text = false;
        for (int y = top; y < shown.height(); ++y) {
            for (int x = 0; x < metrics.horizontalAdvance("no ISOM section"); ++x) {
                text = text || qGray(shown.pixel(x, y)) < 60;
            }
        }
        EXPECT_TRUE(text) << c.name;
    }
}

TEST_F(PreviewWindowTest, ClosingTheMapWindowClosesItsPreview) {
    QMdiSubWindow* mapSub = nullptr;
    for (QMdiSubWindow* sub : test::Workspace(window)->subWindowList()) {
        if (sub->widget() == map) {
            mapSub = sub;
        }
    }
    ASSERT_NE(mapSub, nullptr);
    mapSub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::Workspace(window)->subWindowList().isEmpty());
}

// A real map drawn by the command-line companion, read back by Qt's own PNG reader: its pixels
// are the colours of the map's own ISOM values.
TEST(PreviewCommand, RealMapPictureDecodesToTheColoursOfItsTerrain) {
    const auto maps = test::RealMaps();
    std::string chosen;
    for (const auto& m : maps) {
        if (m.find("(4)Python.scx") != std::string::npos) {
            chosen = m;
        }
    }
    TESSARY_NEEDS_REAL_MAPS(!chosen.empty());
    test::TempDir dir;
    const std::string out = dir.file("python.png");
    const auto run = test::RunProgram("tessary-cli",
                                      {"preview", chosen, out, "--layer", "isom", "--scale", "3"});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    QImage image(QString::fromStdString(out));
    ASSERT_FALSE(image.isNull());

    SystemFileSystem fs;
    test::FakeArchiveControl unused;
    const auto mapRun = test::RunProgram("tessary-cli", {"save", chosen, dir.file("python.chk")});
    ASSERT_EQ(mapRun.exitStatus, 0) << mapRun.err;
    MapDocument doc(fs, unused, dir.file("python.chk"));
    ASSERT_TRUE(doc.LoadMap());
    const std::optional<SectionView> found = doc.Sects().Find("ISOM");
    ASSERT_TRUE(found.has_value());
    const std::string isom(found->bytes);
    const IsomGrid grid = IsomGridOf(doc.Layout());
    ASSERT_EQ(image.width(), static_cast<int>(grid.entriesPerRow) * 2 * 3);
    ASSERT_EQ(image.height(), static_cast<int>(grid.rows) * 3);
    // The left triangle of a few cells across the map.
    for (auto [row, entry] : {std::pair{0u, 0u}, {10u, 20u}, {64u, 32u}, {128u, 64u}}) {
        std::uint16_t value = 0;
        ASSERT_TRUE(IsomValueAt(isom, grid, row, entry, Triangle::Left, value));
        const Rgba expected = TerrainColour(value >> 4);
        const QColor got =
            image.pixelColor(static_cast<int>(entry) * 6, static_cast<int>(row) * 3 + 1);
        EXPECT_EQ(got, QColor(expected.r, expected.g, expected.b)) << row << "," << entry;
    }
}

} // namespace
} // namespace tessary
