#include "app/main_window.h"

#include "app/map_title_style.h"
#include "app/map_window.h"
#include "app/path_elision.h"
#include "app_fakes.h"
#include "kit/temp_dir.h"
#include "scenario/little_endian.h"
#include "window_contents.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace tessary {
namespace {

TEST(PathElision, KeepsTheFileNameAndTheStartOfTheFolder) {
    const QFontMetrics metrics(QApplication::font());
    const QString longFolder = "/home/mapper/" + QString(80, 'f') + "/maps";
    struct Case {
        QString path;
        int width;
        QString startsWith;
        QString endsWith;
    };
    const Case cases[] = {
        {"/maps/a.scm", 1000, "/maps/a.scm", "/maps/a.scm"}, // fits: whole
        {longFolder + "/(4)Python.scx", 300, "/home/", "…/(4)Python.scx"},
        {"C:\\Starcraft\\" + QString(80, 'd') + "\\R&D.scm", 250, "C:\\Star", "…\\R&D.scm"},
        // A name too long for the width keeps its end.
        {"/maps/" + QString(200, 'n') + ".chk", 120, "…", "nnn.chk"},
    };
    // Where the cut falls depends on the installed font, so the two ends and the pixel width are
    // checked instead of one whole expected string.
    for (const Case& c : cases) {
        const QString shown = ElidedPath(c.path, metrics, c.width);
        EXPECT_TRUE(shown.startsWith(c.startsWith)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.endsWith)) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width) << shown.toStdString();
    }
}

// The title bar draws the long path with its file name; the caption stays the full path.
TEST(MapTitle, ALongPathShowsItsFileNameInTheTitleBar) {
    test::TempDir dir;
    const std::string folder = dir.file(std::string(120, 'f'));
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/(2)Benzene.chk";
    test::WriteFileBytes(path, "DIM " + little_endian::Bytes32(4) + little_endian::Bytes16(64) +
                                   little_endian::Bytes16(64));
    test::TestServices t;
    MainWindow window{t.services};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);
    QMdiSubWindow* sub = test::Workspace(window)->subWindowList().constFirst();
    EXPECT_EQ(sub->windowTitle().toStdString(), path);
    EXPECT_EQ(map->windowTitle().toStdString(), path);

    auto* style = qobject_cast<MapTitleStyle*>(sub->style());
    ASSERT_NE(style, nullptr);
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    option.titleBarFlags = sub->windowFlags();
    option.subControls = QStyle::SC_All;
    option.rect =
        QRect(0, 0, sub->width(), style->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub));
    option.text = "cut off at its end";
    const QFontMetrics metrics(sub->font());
    const QString shown = style->TitleText(option, sub, metrics);
    EXPECT_TRUE(shown.endsWith("/(2)Benzene.chk")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("…"))) << shown.toStdString();
    const QRect label =
        style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, sub);
    EXPECT_LE(metrics.horizontalAdvance(shown), label.width());
    EXPECT_FALSE(sub->grab().isNull()); // the title bar paints through the style
}

} // namespace
} // namespace tessary
