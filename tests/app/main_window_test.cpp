#include "app/main_window.h"
#include "kit/scenario_bytes.h"

#include "app/map_window.h"
#include "app/number_box.h"
#include "app_fakes.h"
#include "kit/temp_dir.h"
#include "platform/process/archive_control_process.h"
#include "text/printable_text.h"
#include "window_contents.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace tessary {
namespace {

using test::DimSection;
using test::Section;

class MainWindowTest : public ::testing::Test {
protected:
    // Returns the full path, so a call can stand right where a path is wanted. A second call with
    // the same name replaces the content, which the size cases and their shared map.chk rely on.
    std::string WriteMap(const std::string& name, const std::string& chunk) {
        const std::string path = dir.file(name);
        test::WriteFileBytes(path, chunk);
        return path;
    }

    // The order of these members matters: the window is built from t.services and must come after
    // t. Destruction runs the other way, so the window goes first and the folder last.
    test::TempDir dir;
    test::TestServices t;
    MainWindow window{t.services};
};

TEST_F(MainWindowTest, MenusCarryTheirCaptions) {
    EXPECT_EQ(window.windowTitle(), "Tessary");
    QStringList bar;
    for (QAction* action : window.menuBar()->actions()) {
        bar << action->text();
    }
    EXPECT_EQ(bar, (QStringList{"&File", "&Options...", "&View", "&Map", "&Window", "&Help"}));
    EXPECT_EQ(window.resizeMapAction->text(), "&Resize Map...");
    EXPECT_EQ(window.previewAction->text(), "Terrain &Preview");
    EXPECT_EQ(window.previewAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QStringList file;
    for (QAction* action : window.fileMenu->actions()) {
        file << (action->isSeparator() ? "-" : action->text());
    }
    EXPECT_EQ(file, (QStringList{"&Open...", "&Save", "Save &As...", "Check Maps in &Folder...",
                                 "-", "E&xit"}));
    QStringList help;
    for (QAction* action : window.helpMenu->actions()) {
        help << (action->isSeparator() ? "-" : action->text());
    }
    EXPECT_EQ(help, (QStringList{"&View &Readme...", "-", "&About..."}));
    EXPECT_EQ(window.readmeAction->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(window.saveAction->isEnabled());
}

// The platform's standard keys for Open, Save, Save As and Exit work with the focus in a map
// window's box, and the menu shows them.
TEST_F(MainWindowTest, OpenSaveAndSaveAsAnswerTheirStandardKeys) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.openAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(window.saveAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(window.exitAction->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    EXPECT_EQ(window.saveAsAction->shortcuts(), QKeySequence::keyBindings(QKeySequence::SaveAs));

    const std::string path =
        WriteMap("a.chk", DimSection(4, 4) + Section("ISOM", std::string(120, 'i')));
    t.fileDialog.answers = {path};
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_O));
    ASSERT_EQ(t.fileDialog.shown.size(), 1u);
    EXPECT_FALSE(t.fileDialog.shown[0].save);
    ASSERT_EQ(test::OpenMaps(window).size(), 1u);
    MapWindow* map = test::OpenMaps(window)[0];

    auto* width = test::Child<NumberBox>(*map, "newWidthBox");
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, "2");
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(map->StatusText().left(13).toStdString(), "Saved a.chk: ");
    EXPECT_NE(test::ReadFileBytes(path), DimSection(4, 4) + Section("ISOM", std::string(120, 'i')));

    const QList<QKeySequence> saveAs = QKeySequence::keyBindings(QKeySequence::SaveAs);
    if (!saveAs.isEmpty()) {
        t.fileDialog.answers = {std::nullopt};
        QTest::keySequence(QApplication::focusWidget(), saveAs.front());
        ASSERT_EQ(t.fileDialog.shown.size(), 2u);
        EXPECT_TRUE(t.fileDialog.shown[1].save);
    }
}

TEST_F(MainWindowTest, SaveItemsFollowTheActiveMapWindow) {
    window.UpdateSaveItems();
    EXPECT_FALSE(window.saveAction->isEnabled());
    EXPECT_FALSE(window.saveAsAction->isEnabled());
    t.fileDialog.answers = {WriteMap("a.chk", DimSection(64, 64))};
    window.Open();
    window.UpdateSaveItems();
    EXPECT_TRUE(window.saveAction->isEnabled());
    EXPECT_TRUE(window.saveAsAction->isEnabled());
    test::Workspace(window)->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.UpdateSaveItems();
    EXPECT_FALSE(window.saveAction->isEnabled());
}

TEST_F(MainWindowTest, OpenShowsTheDialogWithItsFlagsAndFilter) {
    t.fileDialog.FileName = "last name";
    t.fileDialog.answers = {std::nullopt};
    window.Open();
    ASSERT_EQ(t.fileDialog.shown.size(), 1u);
    EXPECT_FALSE(t.fileDialog.shown[0].save);
    EXPECT_EQ(t.fileDialog.shown[0].flags, 0x1006u);
    EXPECT_EQ(t.fileDialog.shown[0].fileName, "last name"); // offers what it last held
    EXPECT_EQ(t.fileDialog.shown[0].filter, kOpenFilter);
    EXPECT_TRUE(test::OpenMaps(window).empty()); // cancelled: nothing opened
}

TEST_F(MainWindowTest, OpenReadsTheSizeIntoTheBoxes) {
    struct Case {
        std::string chunk;
        const char* width;
        const char* height;
        std::uint32_t mapWidth;
    };
    const std::vector<Case> cases = {
        {DimSection(128, 96), "128", "96", 128},
        {DimSection(40000, 300), "256", "256", 40000},
        {Section("DIM ", "\x05"), "5", "0", 5},
    };
    for (const auto& c : cases) {
        MapWindow* map = window.OpenFile(WriteMap("map.chk", c.chunk));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->Document().OpenedSize().width, c.mapWidth);
        EXPECT_EQ(test::Child<NumberBox>(*map, "newWidthBox")->text(), c.width);
        EXPECT_EQ(test::Child<NumberBox>(*map, "newHeightBox")->text(), c.height);
        EXPECT_EQ(map->windowTitle().toStdString(), dir.file("map.chk"));
    }
}

TEST_F(MainWindowTest, SameFileTwiceGivesTwoIndependentWindows) {
    const std::string path = WriteMap("twice.chk", DimSection(64, 32));
    MapWindow* first = window.OpenFile(path);
    MapWindow* second = window.OpenFile(path);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Caption(), second->Caption());
    first->Document().Sects().Insert("NEW ");
    EXPECT_NE(first->Document().Sects().JoinSects(), second->Document().Sects().JoinSects());
}

TEST_F(MainWindowTest, FilesThatCannotBeOpenedLeaveNoWindow) {
    test::WriteFileBytes(dir.file("sounds.scx"), test::FakeArchiveControl::Build({{"a", "b"}}));
    for (const std::string& path : {dir.file("missing.scm"), dir.file("sounds.scx")}) {
        t.messages.shown.clear();
        EXPECT_EQ(window.OpenFile(path), nullptr);
        ASSERT_EQ(t.messages.shown.size(), 1u);
        EXPECT_NE(t.messages.shown[0].text.find(path), std::string::npos);
    }
    EXPECT_TRUE(test::Workspace(window)->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, SaveAsRenamesTheWindowBeforeWriting) {
    const std::string original = WriteMap("original.chk", DimSection(64, 64));
    const std::string other = WriteMap("other.chk", "old content");
    MapWindow* map = window.OpenFile(original);
    ASSERT_NE(map, nullptr);
    t.fileDialog.answers = {other};
    window.SaveAs();
    ASSERT_EQ(t.fileDialog.shown.size(), 1u);
    EXPECT_TRUE(t.fileDialog.shown[0].save);
    EXPECT_EQ(t.fileDialog.shown[0].fileName, original);
    EXPECT_EQ(t.fileDialog.shown[0].filter, kSaveAsFilter);
    EXPECT_EQ(map->Caption(), other);
    EXPECT_EQ(test::Workspace(window)->subWindowList().constFirst()->windowTitle().toStdString(),
              other);
    EXPECT_EQ(test::ReadFileBytes(other), DimSection(64, 64));
    EXPECT_EQ(test::ReadFileBytes(original), DimSection(64, 64));

    // Cancelled: neither caption nor file changes.
    t.fileDialog.answers = {std::nullopt};
    window.SaveAs();
    EXPECT_EQ(map->Caption(), other);
}

// A new archive is the opened archive with the scenario entry replaced: its sounds come along,
// also through a raw chunk file saved on the way.
TEST_F(MainWindowTest, SaveAsToANewArchiveKeepsTheOtherEntries) {
    const std::map<std::string, std::string> entries = {
        {kScenarioEntry, DimSection(64, 64)},
        {"staredit\\wav\\one.wav", "RIFF one"},
        {"(listfile)", "staredit\\scenario.chk\r\nstaredit\\wav\\one.wav\r\n"}};
    const std::string original = WriteMap("original.scx", test::FakeArchiveControl::Build(entries));
    MapWindow* map = window.OpenFile(original);
    ASSERT_NE(map, nullptr);
    for (const char* name : {"new.scx", "between.chk", "last.scm"}) {
        t.fileDialog.answers = {dir.file(name)};
        window.SaveAs();
    }
    EXPECT_EQ(test::ReadFileBytes(dir.file("new.scx")), test::ReadFileBytes(original));
    EXPECT_EQ(test::ReadFileBytes(dir.file("last.scm")), test::ReadFileBytes(original));
    EXPECT_EQ(test::ReadFileBytes(dir.file("between.chk")), DimSection(64, 64));
}

TEST_F(MainWindowTest, SaveFailureIsReportedAndTheFileKept) {
    const std::string path = WriteMap("map.chk", DimSection(64, 64));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);
    // The caption is also the path that Save writes to. Pointing it into a folder that does not
    // exist makes the write fail without touching any rights on disk.
    map->SetCaption(dir.file("no-such-folder/map.chk"));
    window.Save();
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_NE(t.messages.shown[0].text.find("no-such-folder/map.chk"), std::string::npos);
    EXPECT_EQ(t.messages.shown[0].icon, MessageIcon::Critical);
}

TEST_F(MainWindowTest, WindowMenuListsAndActivatesMapWindows) {
    MapWindow* a = window.OpenFile(WriteMap("a.chk", DimSection(64, 64)));
    MapWindow* b = window.OpenFile(WriteMap("b.chk", DimSection(64, 64)));
    ASSERT_TRUE(a && b);
    window.RebuildWindowMenu();
    auto items = window.windowMenu->actions();
    ASSERT_EQ(items.size(), 5); // Cascade, Tile, a separator, then the windows
    items.remove(0, 3);
    EXPECT_EQ(items[0]->text().toStdString(), dir.file("a.chk"));
    EXPECT_EQ(items[1]->text().toStdString(), dir.file("b.chk"));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_TRUE(items[1]->isChecked());
    items[0]->trigger();
    EXPECT_EQ(window.ActiveMap(), a);
}

TEST_F(MainWindowTest, ClosingClosesEveryMapAndStoresTheStartupFolderOnce) {
    window.OpenFile(WriteMap("a.chk", DimSection(64, 64)));
    window.OpenFile(WriteMap("b.chk", DimSection(64, 64)));
    const std::string before = test::ReadFileBytes(dir.file("a.chk"));
    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(test::Workspace(window)->subWindowList().isEmpty());
    EXPECT_EQ(t.saved, 1);
    EXPECT_TRUE(t.messages.shown.empty());
    EXPECT_EQ(test::ReadFileBytes(dir.file("a.chk")), before); // closing writes nothing
}

TEST_F(MainWindowTest, DroppedFilesOpenLikeFileOpen) {
    QMimeData data;
    data.setUrls(
        {QUrl::fromLocalFile(QString::fromStdString(WriteMap("a.chk", DimSection(64, 64)))),
         QUrl::fromLocalFile(QString::fromStdString(dir.file("missing.chk"))),
         QUrl::fromLocalFile(QString::fromStdString(WriteMap("b.chk", DimSection(32, 32))))});
    window.show();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    ASSERT_EQ(test::OpenMaps(window).size(), 2u);
    EXPECT_EQ(test::OpenMaps(window)[0]->Caption(), dir.file("a.chk"));
    EXPECT_EQ(test::OpenMaps(window)[1]->Caption(), dir.file("b.chk"));
    EXPECT_EQ(t.messages.shown.size(), 1u); // the missing one
}

TEST_F(MainWindowTest, FileArgumentsOpenInOrderPastOneThatIsMissing) {
    window.OpenFiles({WriteMap("first.chk", DimSection(64, 64)), dir.file("missing.scx"),
                      WriteMap("third.chk", DimSection(96, 96))});
    ASSERT_EQ(test::OpenMaps(window).size(), 2u);
    EXPECT_EQ(test::OpenMaps(window)[0]->Caption(), dir.file("first.chk"));
    EXPECT_EQ(test::OpenMaps(window)[1]->Caption(), dir.file("third.chk"));
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_NE(t.messages.shown[0].text.find("missing.scx"), std::string::npos);
}

TEST_F(MainWindowTest, EditorButtonPassesTheWindowsOwnFile) {
    MapWindow* a = window.OpenFile(WriteMap("a b.chk", DimSection(64, 64)));
    MapWindow* b = window.OpenFile(WriteMap("c.chk", DimSection(64, 64)));
    QTest::mouseClick(test::Child<QPushButton>(*a, "openInEditorButton"), Qt::LeftButton);
    QTest::mouseClick(test::Child<QPushButton>(*b, "openInEditorButton"), Qt::LeftButton);
    EXPECT_EQ(t.editorStarts, (std::vector<std::string>{dir.file("a b.chk"), dir.file("c.chk")}));
}

TEST_F(MainWindowTest, RepairButtonPutsTheKeptTerrainIntoTheChangedFile) {
    // A 2 x 2 map: (floor(2/2) + 1) x 8 bytes in each of 3 rows, 48 bytes of ISOM.
    std::string isom;
    for (int i = 0; i < 48; ++i) {
        isom.push_back(static_cast<char>(i));
    }
    const std::string path = WriteMap("small.chk", DimSection(2, 2) + Section("ISOM", isom));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);
    test::Child<NumberBox>(*map, "newWidthBox")->selectAll();
    QTest::keyClick(test::Child<NumberBox>(*map, "newWidthBox"), Qt::Key_4);
    // Another editor resized the map to 4 x 2 and wrote its own ISOM and a new section.
    const std::string others =
        DimSection(4, 2) + Section("ISOM", std::string(72, 'z')) + Section("NEW ", "n");
    test::WriteFileBytes(path, others);
    QTest::mouseClick(test::Child<QPushButton>(*map, "repairButton"), Qt::LeftButton);
    EXPECT_TRUE(t.messages.shown.empty());
    // Each kept row of 16 bytes gains 8 bytes of the fill value 10 00.
    std::string expected;
    for (int row = 0; row < 3; ++row) {
        expected += isom.substr(static_cast<std::size_t>(row) * 16, 16) +
                    std::string("\x10\0\x10\0\x10\0\x10\0", 8);
    }
    EXPECT_EQ(test::ReadFileBytes(path),
              DimSection(4, 2) + Section("ISOM", expected) + Section("NEW ", "n"));
    // The boxes and the size read at open are untouched.
    EXPECT_EQ(map->Document().OpenedSize().width, 2u);
    EXPECT_EQ(test::Child<NumberBox>(*map, "newWidthBox")->text(), "4");
}

TEST_F(MainWindowTest, RepairOfAFileThatVanishedKeepsTheWindow) {
    const std::string path = WriteMap("gone.chk", DimSection(64, 64) + Section("ISOM", "abc"));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);
    std::filesystem::remove(path);
    QTest::mouseClick(test::Child<QPushButton>(*map, "repairButton"), Qt::LeftButton);
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_NE(t.messages.shown[0].text.find("gone.chk"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path)); // nothing written
    EXPECT_EQ(map->Document().Sects().JoinSects(), DimSection(64, 64) + Section("ISOM", "abc"));
}

TEST_F(MainWindowTest, RunningOutOfMemoryIsAMessageAndLeavesEveryWindowAndFile) {
    const std::string path = WriteMap("kept.chk", DimSection(64, 64) + Section("ISOM", "abc"));
    const std::string other = WriteMap("huge.chk", DimSection(64, 64));
    const std::string archive = dir.file("huge.scx");
    test::WriteFileBytes(archive,
                         test::FakeArchiveControl::Build({{kScenarioEntry, DimSection(2, 2)}}));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);

    const auto expectOneMessage = [&](const std::string& file, const char* says) {
        ASSERT_EQ(t.messages.shown.size(), 1u) << file;
        EXPECT_NE(t.messages.shown[0].text.find(says), std::string::npos);
        EXPECT_NE(t.messages.shown[0].text.find(file), std::string::npos);
        EXPECT_NE(t.messages.shown[0].text.find("not enough memory"), std::string::npos);
        EXPECT_EQ(test::Workspace(window)->subWindowList().size(), 1);
        EXPECT_EQ(test::ReadFileBytes(path), DimSection(64, 64) + Section("ISOM", "abc"));
        EXPECT_EQ(map->Document().Sects().JoinSects(), DimSection(64, 64) + Section("ISOM", "abc"));
        t.messages.shown.clear();
    };
    t.fs.failReads = true;
    EXPECT_EQ(window.OpenFile(other), nullptr);
    expectOneMessage(other, "Could not open");
    QTest::mouseClick(test::Child<QPushButton>(*map, "repairButton"),
                      Qt::LeftButton); // repair reads the file again
    expectOneMessage(path, "Could not open");
    t.fs.failReads = false;

    t.mpq.outOfMemory = true;
    EXPECT_EQ(window.OpenFile(archive), nullptr);
    expectOneMessage(archive, "Could not open");
    t.mpq.outOfMemory = false;

    // A Save with work to do whose write fails keeps the window's sections as they were.
    test::Child<QCheckBox>(*map, "fillBox")->setChecked(true);
    t.fs.failCreates = true;
    window.Save();
    expectOneMessage(path, "Could not save");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              3); // no temporary left beside the maps
}

// The real control, whose helper is missing beside the program: the one message says which
// helper and why, and nothing else of the start-up runs.
TEST(StartUpTest, AnArchiveHelperThatCannotStartEndsBeforeTheWindow) {
    test::TempDir dir;
    const std::string helper = ProcessArchiveControl::ArchiveHelperPath(dir.file("bin\x1b[2J"));
    ProcessArchiveControl control(helper);
    test::TestServices t;
    AppServices withRealControl{t.fs,
                                control,
                                t.environment,
                                t.fileDialog,
                                t.messages,
                                t.services.ApplyStartupPath,
                                t.services.SaveStartupPath,
                                t.services.StartEditor,
                                nullptr,
                                nullptr,
                                nullptr};
    EXPECT_FALSE(StartUp(withRealControl));
    ASSERT_EQ(t.messages.shown.size(), 1u);
    const std::string& text = t.messages.shown[0].text;
    const std::string expected =
        "Tessary cannot start: it opens and saves maps through its archive helper, which does "
        "not work.\n\nThe archive helper " +
        PrintableName(helper) + " cannot be started (";
    EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
#ifndef _WIN32
    EXPECT_EQ(text, expected + "No such file or directory).");
#endif
    EXPECT_EQ(t.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(t.applied, 0);
    EXPECT_EQ(t.saved, 0);
    EXPECT_EQ(t.environment.changes, std::vector<std::string>{"folder /opt/tessary"});
}

TEST(StartUpTest, ReadyArchiveControlRunsTheStartupFolderRule) {
    test::TestServices t;
    EXPECT_TRUE(StartUp(t.services));
    EXPECT_EQ(t.applied, 1);
    EXPECT_EQ(t.environment.changes.front(), "folder /opt/tessary");
    EXPECT_TRUE(t.messages.shown.empty());
}

// Neither the application folder nor the start-up folder is needed to work: a folder that
// cannot be entered is a warning, and the program starts.
TEST(StartUpTest, FoldersThatCannotBeEnteredAreWarnings) {
    test::TestServices t;
    t.environment.applicationFolder = ""; // the fake refuses an empty folder
    t.startupFolder = Status::Fail("The start-up folder could not be entered.");
    EXPECT_TRUE(StartUp(t.services));
    // The start-up folder is still tried after the first folder was refused, which is why two
    // warnings follow, in that order.
    EXPECT_EQ(t.applied, 1);
    ASSERT_EQ(t.messages.shown.size(), 2u);
    EXPECT_EQ(t.messages.shown[0].text,
              "The folder \"\" could not be made the working folder: no folder was given. "
              "Tessary stays in the folder it was in.");
    EXPECT_EQ(t.messages.shown[1].text, "The start-up folder could not be entered.");
    for (const auto& shown : t.messages.shown) {
        EXPECT_EQ(shown.icon, MessageIcon::Warning);
    }

    // A folder's name is shown with its control characters escaped.
    test::TestServices odd;
    // The escape character and the line break must each come out as four visible characters, \x1b
    // and \x0a. The [2J between them is printable and stays as it is.
    odd.startupFolder = Status::Fail("The folder \"maps\x1b[2J\nend\" could not be entered.");
    EXPECT_TRUE(StartUp(odd.services));
    ASSERT_EQ(odd.messages.shown.size(), 1u);
    EXPECT_EQ(odd.messages.shown[0].text,
              "The folder \"maps\\x1b[2J\\x0aend\" could not be entered.");
}

} // namespace
} // namespace tessary
