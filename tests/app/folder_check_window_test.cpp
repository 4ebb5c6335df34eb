// File, Check Maps in Folder...: the rows appear as the maps are read, the filter and the sort
// work on them, Cancel stops the work and a double-click opens the map.

#include "app/folder_check_window.h"
#include "app/main_window.h"
#include "app/map_window.h"
#include "app_fakes.h"
#include "interfaces/path_text.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "support/wine.h"
#include "window_contents.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace tessary {
namespace {

using test::DimSection;
using test::Section;

// Makes the bytes of a plain map file whose ISOM length the test picks. For 64 x 64 the MTXM part
// is 64 * 64 * 2 = 8192 bytes, so the ISOM length alone decides between a map that fits and one
// that needs the repair.
std::string Chunk(int width, int height, std::size_t isomBytes) {
    return DimSection(width, height) +
           Section("MTXM", std::string(static_cast<std::size_t>(width * height * 2), '\0')) +
           Section("ISOM", std::string(isomBytes, '\0'));
}

// 64 / 2 + 1 = 33 columns of 8 bytes in each of 64 + 1 = 65 rows: 33 * 8 * 65 = 17160 bytes. The
// first test spells that number out in its ISOM text, so both must change together.
constexpr std::size_t kFitting = (32 + 1) * 8 * 65; // 64 x 64

// The window's controls, by their object names.
QTableView* View(const FolderCheckWindow& check) {
    return test::Child<QTableView>(check, "maps");
}
QCheckBox* OnlyNeedingRepair(const FolderCheckWindow& check) {
    return test::Child<QCheckBox>(check, "onlyNeedingRepair");
}
QPushButton* CancelButton(const FolderCheckWindow& check) {
    return test::Child<QPushButton>(check, "cancel");
}
QProgressBar* Progress(const FolderCheckWindow& check) {
    return test::Child<QProgressBar>(check, "progress");
}
QLabel* StatusLabel(const FolderCheckWindow& check) {
    return test::Child<QLabel>(check, "status");
}

// The toy archives of the fake control, read slowly, as a busy disk would; `inFlight` counts
// the reads under way in all of them.
class SlowArchiveControl : public test::FakeArchiveControl {
public:
    explicit SlowArchiveControl(std::atomic<int>& inFlight) : inFlight_(inFlight) {}
    Status ArchiveReadFileIfPresent(const std::string& archive, const std::string& entry, bool& has,
                                    std::string& bytes) override {
        ++inFlight_;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Status read = FakeArchiveControl::ArchiveReadFileIfPresent(archive, entry, has, bytes);
        --inFlight_;
        return read;
    }

private:
    std::atomic<int>& inFlight_;
};

// The real file system with one folder that cannot be looked into, as one the user may not read.
class LockedFolderFileSystem : public SystemFileSystem {
public:
    // Compared letter for letter in ReadFolder, so a test must give the same spelling the window
    // will ask for; another form of the same path would be listed as usual.
    std::string locked;
    Status ReadFolder(const std::string& folder, std::vector<FolderEntry>& entries) const override {
        if (folder == locked) {
            return Status::Fail("Permission denied");
        }
        return SystemFileSystem::ReadFolder(folder, entries);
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
        QAbstractItemModel* shown = View(check)->model();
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
    EXPECT_EQ(Progress(check)->value(), 4);
    EXPECT_EQ(Progress(check)->maximum(), 4);
    // Every column's title and texts fit it, the verdicts and the ISOM figures too.
    const QFontMetrics metrics = View(check)->fontMetrics();
    QAbstractItemModel* shown = View(check)->model();
    for (int column = 0; column + 1 < FolderCheckModel::ColumnCount; ++column) {
        const int width = View(check)->columnWidth(column);
        EXPECT_GE(View(check)->horizontalHeader()->sectionSize(column),
                  metrics.horizontalAdvance(shown->headerData(column, Qt::Horizontal).toString()))
            << column;
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QString text = shown->index(row, column).data().toString();
            EXPECT_GE(width, metrics.horizontalAdvance(text)) << text.toStdString();
        }
    }
    EXPECT_FALSE(CancelButton(check)->isEnabled());
    EXPECT_TRUE(StatusLabel(check)->text().contains("4 of 4 maps"));
    EXPECT_TRUE(
        StatusLabel(check)->text().endsWith(": 2 fit, 1 needs the repair, 1 could not be read."))
        << StatusLabel(check)->text().toStdString();

    // By size, the largest first: numbers, not their texts.
    View(check)->sortByColumn(Col::Size, Qt::DescendingOrder);
    EXPECT_EQ(Column(check, Col::Name).front(), "big.chk");
    View(check)->sortByColumn(Col::Name, Qt::AscendingOrder);
    EXPECT_EQ(Column(check, Col::Name),
              (std::vector<std::string>{"big.chk", "broken.scm", "fits.scx", "resized.chk"}));

    OnlyNeedingRepair(check)->setChecked(true);
    EXPECT_EQ(Column(check, Col::Name), std::vector<std::string>{"resized.chk"});

    emit View(check)->doubleClicked(View(check)->model()->index(0, Col::Verdict));
    EXPECT_EQ(opened, std::vector<std::string>{JoinPath(dir.file("b"), "resized.chk")});
    OnlyNeedingRepair(check)->setChecked(false);
    EXPECT_EQ(Column(check, Col::Name).size(), 4u);
}

// At a process limit no thread is to be had: the window walks the folder and checks the maps
// itself, one at each look, and shows them all, never an abort.
TEST_F(FolderCheckWindowTest, WithoutThreadsTheWindowChecksTheMapsItself) {
    Write("a/fits.scx",
          test::FakeArchiveControl::Build({{kScenarioEntry, Chunk(64, 64, kFitting)}}));
    Write("b/resized.chk", Chunk(64, 64, 100));
    Write("c/fits.chk", Chunk(64, 64, kFitting));
    int refused = 0;
    t.services.StartThread = [&refused](std::function<void()>) -> std::thread {
        ++refused;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    FolderCheckWindow check(t.services, dir.path().string(), nullptr, 3);
    check.show();
    QTRY_VERIFY_WITH_TIMEOUT(check.Finished(), 10000);
    EXPECT_GE(refused, 2); // the walk and the check both asked
    using Col = FolderCheckModel::Column;
    EXPECT_EQ(Column(check, Col::Name),
              (std::vector<std::string>{"fits.scx", "resized.chk", "fits.chk"}));
    EXPECT_EQ(Column(check, Col::Verdict),
              (std::vector<std::string>{"fits", "needs the repair", "fits"}));
    EXPECT_TRUE(StatusLabel(check)->text().contains("3 of 3 maps"));
}

TEST_F(FolderCheckWindowTest, CancelStopsTheMapsNotYetStarted) {
    const std::string archive =
        test::FakeArchiveControl::Build({{kScenarioEntry, Chunk(64, 64, 100)}});
    for (int i = 0; i < 300; ++i) {
        Write("m" + std::to_string(1000 + i) + ".scx", archive);
    }
    std::atomic<int> inFlight{0};
    t.services.MakeArchiveControl = [&] { return std::make_unique<SlowArchiveControl>(inFlight); };
    FolderCheckWindow check(t.services, dir.path().string(), nullptr, 2);
    QTRY_VERIFY_WITH_TIMEOUT(check.Model().Checked() >= 2, 10000);
    QTest::mouseClick(CancelButton(check), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(check.Finished(), 10000);
    // Finished means nothing is left to happen: no map is still being read, and the window
    // polls no more, so whatever events are waiting change nothing.
    EXPECT_EQ(inFlight.load(), 0);
    const std::size_t checked = check.Model().Checked();
    EXPECT_LT(checked, 300u);
    for (const QTimer* timer : check.findChildren<QTimer*>()) {
        EXPECT_FALSE(timer->isActive());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(check.Model().Checked(), checked);
    EXPECT_TRUE(StatusLabel(check)->text().contains("(cancelled)"))
        << StatusLabel(check)->text().toStdString();
    EXPECT_EQ(check.Model().rowCount(), 300);

    // The rest say so instead of waiting for ever; none of them is known to need the repair.
    using Col = FolderCheckModel::Column;
    const std::vector<std::string> verdicts = Column(check, Col::Verdict);
    const auto notChecked = static_cast<std::size_t>(
        std::count(verdicts.begin(), verdicts.end(), "not checked (cancelled)"));
    EXPECT_EQ(notChecked, 300u - checked);
    EXPECT_EQ(check.Model().NotChecked(), notChecked);
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), "needs the repair"),
              static_cast<std::ptrdiff_t>(checked));
    View(check)->sortByColumn(Col::Verdict, Qt::DescendingOrder);
    EXPECT_EQ(Column(check, Col::Verdict).front(), "not checked (cancelled)");
    EXPECT_EQ(Column(check, Col::Isom).front(), "");
    OnlyNeedingRepair(check)->setChecked(true);
    EXPECT_EQ(static_cast<std::size_t>(View(check)->model()->rowCount()), checked);
}

TEST_F(FolderCheckWindowTest, ChunkDataWithoutDimIsNoScenarioAsCheckSaysIt) {
    Write("fits.chk", Chunk(64, 64, kFitting));
    Write("units.chk", Section("UNIT", std::string(36, 'u')) +
                           Section("MTXM", std::string(8192, '\0')) +
                           Section("ISOM", std::string(100, '\0')));
    FolderCheckWindow check(t.services, dir.path().string(), nullptr, 2);
    QTRY_VERIFY_WITH_TIMEOUT(check.Finished(), 10000);

    using Col = FolderCheckModel::Column;
    EXPECT_EQ(Column(check, Col::Verdict),
              (std::vector<std::string>{"fits", "not a StarCraft scenario (no \"DIM \" section)"}));
    for (const int column : {Col::MapSize, Col::Isom, Col::Mtxm}) {
        EXPECT_EQ(Column(check, column).at(1), "") << column;
    }
    const std::string units = JoinPath(dir.path().string(), "units.chk");
    EXPECT_EQ(View(check)->model()->index(1, Col::Verdict).data(Qt::ToolTipRole).toString(),
              QString::fromStdString(units + " is not a StarCraft scenario: it has no \"DIM \" "
                                             "section."));
    EXPECT_TRUE(StatusLabel(check)->text().contains(": 1 fits, 1 is not a StarCraft scenario."))
        << StatusLabel(check)->text().toStdString();
    OnlyNeedingRepair(check)->setChecked(true);
    EXPECT_EQ(View(check)->model()->rowCount(), 0);
}

TEST_F(FolderCheckWindowTest, DoubleClickOrEnterOpensMapFilesButNotAFolderThatCouldNotBeListed) {
    Write("a.chk", Chunk(64, 64, 100));
    const std::string archive =
        test::FakeArchiveControl::Build({{kScenarioEntry, Chunk(64, 64, kFitting)}});
    Write("broken.scm", archive.substr(0, archive.size() - 10) + "\xff\xff");
    Write("locked/inside.chk", Chunk(64, 64, 100));
    Write("units.chk", Section("UNIT", std::string(36, 'u')));
    LockedFolderFileSystem fs;
    fs.locked = dir.file("locked");
    AppServices services{fs,      t.mpq,   t.environment, t.fileDialog, t.messages, nullptr,
                         nullptr, nullptr, nullptr,       nullptr,      nullptr};
    MainWindow window(services);
    FolderCheckWindow* check =
        ShowFolderCheck(services, test::Workspace(window), dir.path().string(),
                        [&window](const std::string& path) { window.OpenFile(path); });
    QTRY_VERIFY_WITH_TIMEOUT(check->Finished(), 10000);
    using Col = FolderCheckModel::Column;
    ASSERT_EQ(Column(*check, Col::Name),
              (std::vector<std::string>{"a.chk", "broken.scm", "locked", "units.chk"}));
    EXPECT_EQ(Column(*check, Col::Size).at(2), ""); // a folder, no file size
    QAbstractItemModel* shown = View(*check)->model();
    const auto doubleClick = [&](int row) {
        emit View(*check)->doubleClicked(shown->index(row, Col::Verdict));
    };

    // The folder is no map: nothing opens and nothing is said beyond its row's tooltip.
    doubleClick(2);
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_TRUE(test::OpenMaps(window).empty());
    EXPECT_TRUE(shown->index(2, Col::Verdict)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("Permission denied"));

    // A map that cannot be read, or is no scenario, opens as any map would: to say why.
    doubleClick(1);
    doubleClick(3);
    ASSERT_EQ(t.messages.shown.size(), 2u);
    EXPECT_NE(t.messages.shown[0].text.find("broken.scm"), std::string::npos);
    EXPECT_EQ(t.messages.shown[1].text, JoinPath(dir.path().string(), "units.chk") +
                                            " is not a StarCraft scenario: it has no \"DIM \" "
                                            "section.");
    EXPECT_TRUE(test::OpenMaps(window).empty());

    doubleClick(0);
    ASSERT_EQ(test::OpenMaps(window).size(), 1u);
    EXPECT_EQ(test::OpenMaps(window).front()->Caption(), JoinPath(dir.path().string(), "a.chk"));

    // Enter on a selected row opens it as a double-click does; on the folder it does nothing,
    // and without a selection it only moves on.
    View(*check)->selectRow(2);
    QTest::keyClick(View(*check), Qt::Key_Return);
    EXPECT_EQ(test::OpenMaps(window).size(), 1u);
    View(*check)->selectRow(0);
    QTest::keyClick(View(*check), Qt::Key_Enter);
    EXPECT_EQ(test::OpenMaps(window).size(), 2u);
    View(*check)->clearSelection();
    QTest::keyClick(View(*check), Qt::Key_Return);
    EXPECT_EQ(test::OpenMaps(window).size(), 2u);
}

TEST_F(FolderCheckWindowTest, AChosenFolderThatCannotBeListedSaysWhy) {
    LockedFolderFileSystem fs;
    fs.locked = dir.path().string();
    AppServices services{fs,      t.mpq,   t.environment, t.fileDialog, t.messages, nullptr,
                         nullptr, nullptr, nullptr,       nullptr,      nullptr};
    FolderCheckWindow check(services, dir.path().string(), nullptr, 2);
    QTRY_VERIFY_WITH_TIMEOUT(check.Finished(), 10000);
    EXPECT_EQ(StatusLabel(check)->text().toStdString(),
              "Could not look into the folder \"" + dir.path().string() + "\": Permission denied");
}

TEST_F(FolderCheckWindowTest, AFolderWithoutMapsSaysSo) {
    Write("sub/readme.txt", "no map");
    FolderCheckWindow check(t.services, dir.path().string(), nullptr, 2);
    QTRY_VERIFY_WITH_TIMEOUT(check.Finished(), 10000);
    EXPECT_EQ(check.Model().rowCount(), 0);
    EXPECT_TRUE(StatusLabel(check)->text().startsWith("There are no maps"));
    // Done, not busy for ever.
    EXPECT_GT(Progress(check)->maximum(), 0);
    EXPECT_EQ(Progress(check)->value(), Progress(check)->maximum());
}

TEST_F(FolderCheckWindowTest, TheMenuItemsWindowOpensAMapInItsMapWindow) {
    Write("one.chk", Chunk(64, 64, 100));
    MainWindow window(t.services);
    window.resize(1200, 800);
    window.show();
    FolderCheckWindow* check =
        ShowFolderCheck(t.services, test::Workspace(window), dir.path().string(),
                        [&window](const std::string& path) { window.OpenFile(path); });
    QTRY_VERIFY_WITH_TIMEOUT(check->Finished(), 10000);
    EXPECT_EQ(test::Workspace(window)->subWindowList().size(), 1);
    // Not the workspace's smallest size: wide enough for the verdicts, and inside the workspace.
    const QMdiSubWindow* sub = test::Workspace(window)->subWindowList().front();
    const QRect room = test::Workspace(window)->viewport()->rect();
    EXPECT_TRUE(room.contains(sub->geometry()));
    const int verdictRight =
        View(*check)->horizontalHeader()->sectionPosition(FolderCheckModel::Verdict) +
        View(*check)->horizontalHeader()->sectionSize(FolderCheckModel::Verdict);
    EXPECT_TRUE(sub->width() == room.width() || View(*check)->viewport()->width() >= verdictRight)
        << sub->width() << " of " << room.width();
    EXPECT_EQ(window.ActiveMap(), nullptr); // the check is no map: Save has nothing to save
    emit View(*check)->doubleClicked(View(*check)->model()->index(0, 0));
    ASSERT_EQ(test::OpenMaps(window).size(), 1u);
    EXPECT_EQ(test::OpenMaps(window).front()->Caption(), JoinPath(dir.path().string(), "one.chk"));
}

// Cascade gives the check the size it asks for within the workspace, Tile never less than a
// few rows and the buttons, in a large frame and in the small first one.
TEST_F(FolderCheckWindowTest, CascadeAndTileLeaveTheCheckUsable) {
    if (test::RunningUnderWine()) {
        GTEST_SKIP() << "a Wine prefix has none of the forms' faces, so the columns and captions "
                        "are not as wide as on Windows";
    }
    Write("one.chk", Chunk(64, 64, 100));
    for (const QSize frame : {QSize(1200, 800), QSize(477, 440)}) {
        MainWindow window(t.services);
        window.resize(frame);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        FolderCheckWindow* check =
            ShowFolderCheck(t.services, test::Workspace(window), dir.path().string(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(check->Finished(), 10000);
        ASSERT_NE(window.OpenFile(dir.file("one.chk")), nullptr);
        const QMdiSubWindow* sub = test::Workspace(window)->subWindowList().front();
        const QRect room = test::Workspace(window)->viewport()->rect();
        const int row = View(*check)->verticalHeader()->defaultSectionSize();

        window.cascadeAction->trigger();
        EXPECT_TRUE(room.contains(sub->geometry()) || sub->size() == sub->minimumSize())
            << frame.width();
        EXPECT_GE(View(*check)->viewport()->height(), 5 * row) << frame.width();
        if (frame.width() > 1000) {
            // Every column whole: the size the check asks for, or all the room to the
            // workspace's edge where a wider face asks for more than there is.
            EXPECT_GE(sub->width(),
                      std::min(check->sizeHint().width(), room.right() + 1 - sub->x()))
                << check->sizeHint().width() << " asked, " << room.width() << " there";
        }

        window.tileAction->trigger();
        EXPECT_GE(View(*check)->viewport()->height(), 5 * row) << frame.width();
        EXPECT_TRUE(CancelButton(*check)->isVisible());
        EXPECT_GE(check->width(), check->minimumSizeHint().width()); // the check box's text too
    }
}

// The workspace opens a window maximised over a maximised one; a map window, whose size is
// fixed, keeps its normal frame, opened from the check or brought up from the Window menu.
TEST_F(FolderCheckWindowTest, AMapWindowOverAMaximisedCheckKeepsItsNormalFrame) {
    Write("one.chk", Chunk(64, 64, 100));
    MainWindow window(t.services);
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    FolderCheckWindow* check =
        ShowFolderCheck(t.services, test::Workspace(window), dir.path().string(),
                        [&window](const std::string& path) { window.OpenFile(path); });
    QTRY_VERIFY_WITH_TIMEOUT(check->Finished(), 10000);
    QMdiSubWindow* checkSub = test::Workspace(window)->subWindowList().front();
    View(*check)->selectRow(0);
    QTest::keyClick(View(*check), Qt::Key_Return);
    QMdiSubWindow* first = test::Workspace(window)->subWindowList().back();
    const QSize normal = first->size();

    test::Workspace(window)->setActiveSubWindow(checkSub);
    checkSub->showMaximized();
    View(*check)->selectRow(0);
    QTest::keyClick(View(*check), Qt::Key_Return);
    QCoreApplication::processEvents();
    QMdiSubWindow* second = test::Workspace(window)->subWindowList().back();
    ASSERT_NE(second, first);
    EXPECT_FALSE(second->isMaximized());
    EXPECT_EQ(second->size(), normal);
    EXPECT_EQ(test::Workspace(window)->activeSubWindow(), second);

    test::Workspace(window)->setActiveSubWindow(checkSub);
    checkSub->showMaximized();
    window.RebuildWindowMenu();
    const QList<QAction*> items = window.windowMenu->actions();
    items[items.size() - 2]->trigger(); // the first map window
    QCoreApplication::processEvents();
    EXPECT_EQ(test::Workspace(window)->activeSubWindow(), first);
    EXPECT_FALSE(first->isMaximized());
    EXPECT_EQ(first->size(), normal);
}

} // namespace
} // namespace tessary
