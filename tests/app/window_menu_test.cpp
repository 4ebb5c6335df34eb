#include "app/main_window.h"
#include "kit/scenario_bytes.h"

#include "app/close_keys.h"

#include "app/map_window.h"
#include "app/menu_text.h"
#include "app/number_box.h"
#include "app_fakes.h"
#include "interfaces/path_text.h"
#include "kit/temp_dir.h"
#include "window_contents.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>

namespace tessary {
namespace {

using test::DimSection;

class WindowMenuTest : public ::testing::Test {
protected:
    // A file under the test's folder, named with the platform's own separators as a file
    // dialog gives them.
    std::string File(const std::string& name) const {
        return (dir.path() / std::filesystem::path(name).make_preferred()).string();
    }
    MapWindow* Open(const std::string& name) {
        const std::string path = File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        test::WriteFileBytes(path, DimSection(64, 64));
        return window.OpenFile(path);
    }
    void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    test::TempDir dir;
    test::TestServices t;
    MainWindow window{t.services};
};

// Where the platform closes with Ctrl+W only (the X11 binding), Ctrl+F4 is added; a key the
// close item has already is not bound again.
TEST(CloseKeys, TheMapWindowsCloseItemGetsBoth) {
    const QKeySequence f4(Qt::CTRL | Qt::Key_F4);
    const QKeySequence w(Qt::CTRL | Qt::Key_W);
    struct Case {
        QList<QKeySequence> platform;
        QList<QKeySequence> expected;
    };
    const Case cases[] = {
        {{w}, {w, f4}},
        {{f4, w}, {f4, w}},
        {{}, {f4, w}},
        {{f4}, {f4, w}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithMapCloseKeys(c.platform), c.expected)
            << QKeySequence::listToString(c.platform).toStdString();
    }
}

TEST_F(WindowMenuTest, CtrlF4AndCtrlWCloseTheActiveMapWindow) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        MapWindow* first = Open("a.chk");
        MapWindow* second = Open("b.chk");
        ASSERT_TRUE(first && second);
        QAction* close =
            test::Workspace(window)->currentSubWindow()->systemMenu()->actions().constLast();
        EXPECT_TRUE(close->shortcuts().contains(keys));
        test::Child<NumberBox>(*second, "newWidthBox")->setFocus();
        QTest::keySequence(QApplication::focusWidget(), keys);
        Settle();
        ASSERT_EQ(test::OpenMaps(window).size(), 1u) << keys.toString().toStdString();
        EXPECT_EQ(test::OpenMaps(window)[0], first);
        test::Workspace(window)->closeAllSubWindows();
        Settle();
    }
}

// Cascade and Tile come first, then the windows by caption, each "&" shown as itself.
TEST_F(WindowMenuTest, CascadeAndTileAboveTheLiteralCaptions) {
    const auto texts = [this] {
        window.RebuildWindowMenu();
        QStringList list;
        for (QAction* item : window.windowMenu->actions()) {
            list << (item->isSeparator() ? "-" : item->text());
        }
        return list;
    };
    EXPECT_EQ(texts(), (QStringList{"&Cascade", "&Tile"}));
    EXPECT_FALSE(window.cascadeAction->isEnabled());

    MapWindow* map = Open("Tom & Jerry/R&D map.chk");
    ASSERT_NE(map, nullptr);
    const QString caption = QString::fromStdString(File("Tom & Jerry/R&D map.chk"));
    const QStringList items = texts();
    ASSERT_EQ(items.size(), 4) << items.join(" | ").toStdString();
    EXPECT_EQ(items.mid(0, 3), (QStringList{"&Cascade", "&Tile", "-"}));
    // Each "&" doubled, so none becomes a mnemonic.
    QString literal = items[3];
    literal.replace("&&", "&");
    EXPECT_EQ(LiteralMenuText(literal), items[3]) << items[3].toStdString();
    // The whole path where it fits (a short temporary folder); where it does not (the long
    // one of a Windows profile), the start of the path, "…" and the whole file name.
    if (literal != caption) {
        const qsizetype dots = literal.indexOf(QStringLiteral("…"));
        ASSERT_GT(dots, 0) << literal.toStdString();
        EXPECT_TRUE(caption.startsWith(literal.left(dots))) << literal.toStdString();
        EXPECT_EQ(literal.mid(dots + 1), QString(QLatin1Char(kPathSeparator)) + "R&D map.chk");
    }
    EXPECT_TRUE(window.tileAction->isEnabled());
    // The caption itself keeps its single "&"s: it is the file's path.
    EXPECT_EQ(test::Workspace(window)->subWindowList().constFirst()->windowTitle(), caption);
    EXPECT_EQ(map->windowTitle(), caption);
}

TEST_F(WindowMenuTest, CascadeAndTileArrangeTheMapWindows) {
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Open("a.chk");
    Open("b.chk");
    const auto subs = test::Workspace(window)->subWindowList();
    window.RebuildWindowMenu();
    window.cascadeAction->trigger();
    EXPECT_LT(subs[0]->pos().x(), subs[1]->pos().x());
    EXPECT_LT(subs[0]->pos().y(), subs[1]->pos().y());
    window.tileAction->trigger();
    EXPECT_FALSE(subs[0]->geometry().intersects(subs[1]->geometry()));
}

// A long path keeps its file name on the menu, which stays a sensible width; the item's tool
// tip has the whole path.
TEST_F(WindowMenuTest, LongPathsAreShortenedAroundTheFileName) {
    const std::string deep = std::string(40, 'f') + "/" + std::string(40, 'g') + "/" +
                             std::string(40, 'h') + "/deep map.chk";
    ASSERT_NE(Open(deep), nullptr);
    window.RebuildWindowMenu();
    const QList<QAction*> items = window.windowMenu->actions();
    ASSERT_EQ(items.size(), 4); // Cascade, Tile, a separator, the map
    const QString caption = QString::fromStdString(File(deep));
    EXPECT_TRUE(items[3]->text().endsWith(QLatin1Char(kPathSeparator) + QString("deep map.chk")))
        << items[3]->text().toStdString();
    EXPECT_TRUE(items[3]->text().contains(QStringLiteral("…")));
    EXPECT_LT(items[3]->text().size(), caption.size());
    EXPECT_EQ(items[3]->toolTip(), caption);
}

// Map windows left outside the visible part of the workspace are reached by scrolling.
TEST_F(WindowMenuTest, TheWorkspaceScrollsToWindowsOutsideIt) {
    window.resize(500, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Open("a.chk");
    QMdiSubWindow* sub = test::Workspace(window)->subWindowList().constFirst();
    sub->move(test::Workspace(window)->viewport()->width() + 200, 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::Workspace(window)->horizontalScrollBar()->isVisible());
    EXPECT_GT(test::Workspace(window)->horizontalScrollBar()->maximum(), 0);
}

} // namespace
} // namespace tessary
