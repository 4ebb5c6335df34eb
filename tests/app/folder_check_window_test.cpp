// File, Check Maps in Folder...: the rows appear as the maps are read, the filter and the sort
// work on them, Cancel stops the work and a double-click opens the map.

#include "app/folder_check_window.h"
#include "app/main_window.h"
#include "app/map_window.h"
#include "app_fakes.h"
#include "interfaces/path_text.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace tessary {
namespace {

using test::DimSection;
using test::Section;

std::string Chunk(int width, int height, std::size_t isomBytes) {
    return DimSection(width, height) +
           Section("MTXM", std::string(static_cast<std::size_t>(width * height * 2), '\0')) +
           Section("ISOM", std::string(isomBytes, '\0'));
}

constexpr std::size_t kFitting = (32 + 1) * 8 * 65; // 64 x 64

// The toy archives of the fake control, read slowly, as a busy disk would.
class SlowArchiveControl : public test::FakeArchiveControl {
public:
    Status ArchiveReadFile(const std::string& archive, const std::string& entry, std::int32_t first,
                           std::int32_t count, std::string& bytes) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return FakeArchiveControl::ArchiveReadFile(archive, entry, first, count, bytes);
    }
};

class FolderCheckWindowTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        test::WriteFileBytes(path, bytes);
    }
    std::vector<std::string> Column(const FolderCheckWindow& check, int column) {
        std::vector<std::string> texts;
        QAbstractItemModel* shown = check.View()->model();
        for (int row = 0; row < shown->rowCount(); ++row) {
            texts.push_back(shown->index(row, column).data().toString().toStdString());
        }
        return texts;
    }

    test::TempDir dir;
    test::TestServices t;
};

TEST_F(FolderCheckWindowTest, RowsFillInAndCanBeFilteredSortedAndOpened) {
    Write("b/resized.chk", Chunk(64, 64, 100));
    Write("a/fits.scx",
          test::FakeArchiveControl::Build({{kScenarioEntry, Chunk(64, 64, kFitting)}}));
    // An archive header the fake control cannot make sense of after it.
    const std::string archive =
        test::FakeArchiveControl::Build({{kScenarioEntry, Chunk(64, 64, kFitting)}});
    Write("a/broken.scm", archive.substr(0, archive.size() - 10) + "\xff\xff");
    Write("c/big.chk", Chunk(64, 64, kFitting) + Section("UNIT", std::string(5000, 'u')));
    Write("notes.txt", "no map");
    std::vector<std::string> opened;
    t.services.MakeArchiveControl = [] { return std::make_unique<test::FakeArchiveControl>(); };
    FolderCheckWindow check(
        t.services, dir.path().string(),
        [&opened](const std::string& path) { opened.push_back(path); }, 3);
    check.show();
    QTRY_VERIFY_WITH_TIMEOUT(check.Finished(), 10000);

    using Col = FolderCheckModel::Column;
    EXPECT_EQ(Column(check, Col::Name),
              (std::vector<std::string>{"broken.scm", "fits.scx", "resized.chk", "big.chk"}));
    EXPECT_EQ(Column(check, Col::Verdict),
              (std::vector<std::string>{"could not be read", "fits", "needs the repair", "fits"}));
    EXPECT_EQ(Column(check, Col::Isom).at(2), "ISOM 100 bytes (needs 17160)");
    EXPECT_EQ(Column(check, Col::Mtxm).at(1), "MTXM 8192 bytes");
    EXPECT_EQ(Column(check, Col::Folder).at(3), dir.file("c"));
    EXPECT_EQ(Column(check, Col::MapSize),
              (std::vector<std::string>{"", "64 x 64", "64 x 64", "64 x 64"}));
    EXPECT_EQ(check.Progress()->value(), 4);
    EXPECT_EQ(check.Progress()->maximum(), 4);
    EXPECT_FALSE(check.CancelButton()->isEnabled());
    EXPECT_TRUE(check.StatusLabel()->text().contains("4 of 4 maps"));
    EXPECT_TRUE(check.StatusLabel()->text().contains("1 need the repair, 1 could not be read"));

    // By size, the largest first: numbers, not their texts.
    check.View()->sortByColumn(Col::Size, Qt::DescendingOrder);
    EXPECT_EQ(Column(check, Col::Name).front(), "big.chk");
    check.View()->sortByColumn(Col::Name, Qt::AscendingOrder);
    EXPECT_EQ(Column(check, Col::Name),
              (std::vector<std::string>{"big.chk", "broken.scm", "fits.scx", "resized.chk"}));

    check.OnlyNeedingRepair()->setChecked(true);
    EXPECT_EQ(Column(check, Col::Name), std::vector<std::string>{"resized.chk"});

    emit check.View()->doubleClicked(check.View()->model()->index(0, Col::Verdict));
    EXPECT_EQ(opened, std::vector<std::string>{JoinPath(dir.file("b"), "resized.chk")});
    check.OnlyNeedingRepair()->setChecked(false);
    EXPECT_EQ(Column(check, Col::Name).size(), 4u);
}

TEST_F(FolderCheckWindowTest, CancelStopsTheMapsNotYetStarted) {
    const std::string archive =
        test::FakeArchiveControl::Build({{kScenarioEntry, Chunk(64, 64, kFitting)}});
    for (int i = 0; i < 300; ++i) {
        Write("m" + std::to_string(1000 + i) + ".scx", archive);
    }
    t.services.MakeArchiveControl = [] { return std::make_unique<SlowArchiveControl>(); };
    FolderCheckWindow check(t.services, dir.path().string(), nullptr, 2);
    QTRY_VERIFY_WITH_TIMEOUT(check.Model().Checked() >= 2, 10000);
    QTest::mouseClick(check.CancelButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(check.Finished(), 10000);
    const std::size_t checked = check.Model().Checked();
    EXPECT_LT(checked, 300u);
    QTest::qWait(200);
    EXPECT_EQ(check.Model().Checked(), checked);
    EXPECT_TRUE(check.StatusLabel()->text().contains("(cancelled)"))
        << check.StatusLabel()->text().toStdString();
    EXPECT_EQ(check.Model().rowCount(), 300);
}

TEST_F(FolderCheckWindowTest, AFolderWithoutMapsSaysSo) {
    Write("sub/readme.txt", "no map");
    FolderCheckWindow check(t.services, dir.path().string(), nullptr, 2);
    QTRY_VERIFY_WITH_TIMEOUT(check.Finished(), 10000);
    EXPECT_EQ(check.Model().rowCount(), 0);
    EXPECT_TRUE(check.StatusLabel()->text().startsWith("There are no maps"));
}

TEST_F(FolderCheckWindowTest, TheMenuItemsWindowOpensAMapInItsMapWindow) {
    Write("one.chk", Chunk(64, 64, 100));
    MainWindow window(t.services);
    FolderCheckWindow* check =
        ShowFolderCheck(t.services, window.Area(), dir.path().string(),
                        [&window](const std::string& path) { window.OpenFile(path); });
    QTRY_VERIFY_WITH_TIMEOUT(check->Finished(), 10000);
    EXPECT_EQ(window.Area()->subWindowList().size(), 1);
    EXPECT_EQ(window.ActiveMap(), nullptr); // the check is no map: Save has nothing to save
    emit check->View()->doubleClicked(check->View()->model()->index(0, 0));
    ASSERT_EQ(window.Maps().size(), 1u);
    EXPECT_EQ(window.Maps().front()->Caption(), JoinPath(dir.path().string(), "one.chk"));
}

} // namespace
} // namespace tessary
