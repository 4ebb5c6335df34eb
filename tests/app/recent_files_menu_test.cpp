#include "app/main_window.h"

#include "app/map_window.h"
#include "app_fakes.h"
#include "kit/temp_dir.h"
#include "platform/settings_store/registry_file_store.h"
#include "scenario/little_endian.h"
#include "settings/recent_files.h"
#include "window_contents.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tessary {
namespace {

class RecentFilesMenuTest : public ::testing::Test {
protected:
    RecentFilesMenuTest() { window.UseRecentFiles(&store); }

    std::string WriteMap(const std::string& name) {
        const std::string path = dir.file(name);
        test::WriteFileBytes(path, "DIM " + little_endian::Bytes32(4) + little_endian::Bytes16(64) +
                                       little_endian::Bytes16(64));
        return path;
    }
    QStringList FileMenu() {
        window.RebuildRecentFiles();
        QStringList texts;
        for (QAction* item : window.fileMenu->actions()) {
            texts << (item->isSeparator() ? "-" : item->text());
        }
        return texts;
    }

    test::TempDir dir;
    RegistryFileStore store{dir.file("registry.reg")};
    test::TestServices t;
    MainWindow window{t.services};
};

TEST_F(RecentFilesMenuTest, FilesOpenedAreListedAboveExitNewestFirst) {
    EXPECT_EQ(FileMenu(), (QStringList{"&Open...", "&Save", "Save &As...",
                                       "Check Maps in &Folder...", "-", "E&xit"}));
    const std::string a = WriteMap("a.chk");
    const std::string b = WriteMap("R&D.chk");
    t.fileDialog.answers = {a};
    window.Open();
    window.OpenFile(b);
    window.OpenFile(dir.file("missing.chk")); // not opened, so not listed
    QString shownB = QString::fromStdString(b);
    shownB.replace("&", "&&");
    EXPECT_EQ(FileMenu(),
              (QStringList{"&Open...", "&Save", "Save &As...", "Check Maps in &Folder...", "-",
                           "&1 " + shownB, "&2 " + QString::fromStdString(a), "-", "E&xit"}));
    EXPECT_EQ(ReadRecentFiles(store), (std::vector<std::string>{b, a}));

    // Kept in the store: a new frame lists them too, and choosing one opens it.
    MainWindow next{t.services};
    next.UseRecentFiles(&store);
    ASSERT_EQ(next.RecentFileItems().size(), 3u);
    next.RecentFileItems()[1]->trigger();
    ASSERT_EQ(test::OpenMaps(next).size(), 1u);
    EXPECT_EQ(test::OpenMaps(next)[0]->Caption(), a);
    EXPECT_EQ(ReadRecentFiles(store), (std::vector<std::string>{a, b}));
}

TEST_F(RecentFilesMenuTest, AMissingFileGetsTheMessageAndLeavesTheList) {
    const std::string a = WriteMap("a.chk");
    const std::string b = WriteMap("b.chk");
    window.OpenFile(a);
    window.OpenFile(b);
    std::filesystem::remove(a);
    t.messages.shown.clear();
    window.RecentFileItems()[1]->trigger();
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_NE(t.messages.shown[0].text.find(a), std::string::npos);
    EXPECT_EQ(ReadRecentFiles(store), (std::vector<std::string>{b}));
    EXPECT_EQ(window.RecentFileItems().size(), 2u);

    // A file that is there but cannot be read stays: it may be readable later.
    test::WriteFileBytes(b, "");
    std::filesystem::permissions(b, std::filesystem::perms::none);
    const bool unreadable = !std::ifstream(b).is_open();
    window.RecentFileItems()[0]->trigger();
    if (unreadable) {
        EXPECT_EQ(ReadRecentFiles(store), (std::vector<std::string>{b}));
    }
    std::filesystem::permissions(b, std::filesystem::perms::owner_all);
}

TEST_F(RecentFilesMenuTest, ALongPathKeepsItsFileNameInTheMenu) {
    const std::string folder = dir.file(std::string(150, 'f'));
    std::filesystem::create_directory(folder);
    const std::string path = folder + "/the map.chk";
    test::WriteFileBytes(path, "DIM " + little_endian::Bytes32(4) + little_endian::Bytes16(64) +
                                   little_endian::Bytes16(64));
    window.OpenFile(path);
    const QString text = window.RecentFileItems()[0]->text();
    EXPECT_TRUE(text.endsWith("/the map.chk")) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("…"))) << text.toStdString();
    EXPECT_EQ(window.RecentFileItems()[0]->toolTip().toStdString(), path);
}

} // namespace
} // namespace tessary
