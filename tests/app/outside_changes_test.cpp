// A map window never undoes another program's work: Save asks before it replaces a file that
// changed since the window read or wrote it, Fix re-reads it and checks its size, chunk data
// without a size opens no window, and the status bar says what each command wrote.

#include "app/main_window.h"
#include "kit/scenario_bytes.h"

#include "app/map_status_bar.h"
#include "app/map_window.h"
#include "app/number_box.h"
#include "app_fakes.h"
#include "kit/temp_dir.h"
#include "window_contents.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace tessary {
namespace {

using test::DimSection;
using test::Section;

// An ISOM section that fits a W x H map, its bytes numbered so that a resize shows.
std::string FittingIsom(int width, int height) {
    // Two tiles of width share an entry of eight bytes, and the grid has one entry and one row
    // more than the map: 4 x 4 takes (4 / 2 + 1) * 8 * (4 + 1) = 120 bytes, the same figure the
    // status bar test expects as needed.
    std::string isom(static_cast<std::size_t>((width / 2 + 1) * 8 * (height + 1)), '\0');
    // The largest size used here, 6 x 4, takes 160 bytes, so the count does not wrap and no value
    // repeats within a section. A byte that a resize moves or drops therefore changes the
    // comparison.
    for (std::size_t i = 0; i < isom.size(); ++i) {
        isom[i] = static_cast<char>(i % 251);
    }
    return isom;
}

// Builds whole chunk data: size, ISOM, then two zero bytes per tile, 32 for 4 x 4. The same size
// gives the same bytes each time, so a test can compare a file with a fresh Map(4, 4) to tell
// whose copy is on disk.
std::string Map(int width, int height) {
    return DimSection(width, height) + Section("ISOM", FittingIsom(width, height)) +
           Section("MTXM", std::string(static_cast<std::size_t>(width * height * 2), '\0'));
}

class OutsideChangesTest : public ::testing::Test {
protected:
    // Also replaces a file of that name, which lets the loops below start each case from the same
    // map under the same path.
    std::string WriteMap(const std::string& name, const std::string& chunk) {
        const std::string path = dir.file(name);
        test::WriteFileBytes(path, chunk);
        return path;
    }

    // Types as a user would, through key events. The selection comes first so that the digits
    // replace the number in the box; without it "2" would be added to the "4" already there.
    static void Type(MapWindow* map, const char* box, const char* digits) {
        NumberBox* numberBox = test::Child<NumberBox>(*map, box);
        numberBox->selectAll();
        QTest::keyClicks(numberBox, QString::fromLatin1(digits));
    }

    static void Fix(MapWindow* map) {
        QTest::mouseClick(test::Child<QPushButton>(*map, "repairButton"), Qt::LeftButton);
    }

    std::string StatusBar() { return test::MapStatusText(window.statusBar()).toStdString(); }
    std::string StatusTip() { return window.statusBar()->toolTip().toStdString(); }

    // Saves with the fill box on, then leaves it off again.
    void SaveFilled(MapWindow* map) {
        auto* fill = test::Child<QCheckBox>(*map, "fillBox");
        fill->setChecked(true);
        window.Save();
        fill->setChecked(false);
    }

    test::TempDir dir;
    test::TestServices t;
    MainWindow window{t.services};
};

// Walks through the ways a file can differ from what the window read. No must leave the disk as it
// is, a missing file included, and Yes must write the window's copy.
TEST_F(OutsideChangesTest, SaveAsksBeforeReplacingAnotherProgramsChangesAndNoWritesNothing) {
    const std::string path = WriteMap("map.chk", Map(4, 4));
    const std::string question =
        path + " was changed by another program since Tessary read it. Replace it with "
               "Tessary's copy?";
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::string others = Map(2, 2); // what the other editor saved, a different size
    const Change changes[] = {
        {"by size", [&] { test::WriteFileBytes(path, others); }},
        {"by content at the same size and time",
         [&] {
             // Puts the old time back after flipping the lowest bit of the last byte. Size and
             // time then match what the window saw, so a check of those two alone would miss the
             // change and only the content gives it away.
             const auto time = std::filesystem::last_write_time(path);
             std::string bytes = test::ReadFileBytes(path);
             bytes.back() = static_cast<char>(bytes.back() ^ 1);
             test::WriteFileBytes(path, bytes);
             std::filesystem::last_write_time(path, time);
         }},
        {"gone", [&] { std::filesystem::remove(path); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        test::WriteFileBytes(path, Map(4, 4));
        // A whole second, which every way of setting a file's time keeps exactly.
        std::filesystem::last_write_time(
            path, std::chrono::floor<std::chrono::seconds>(std::filesystem::last_write_time(path) -
                                                           std::chrono::seconds(10)));
        MapWindow* map = window.OpenFile(path);
        ASSERT_NE(map, nullptr);
        change.make();
        // The "gone" case has no bytes to compare. There the No answer must not bring the file
        // back, so its absence is recorded and checked after the Save.
        const bool present = std::filesystem::exists(path);
        const std::string changed = present ? test::ReadFileBytes(path) : "";

        t.messages.asked.clear();
        t.messages.answers = {false};
        window.Save();
        ASSERT_EQ(t.messages.asked.size(), 1u);
        EXPECT_EQ(t.messages.asked[0].text, question);
        EXPECT_EQ(t.messages.asked[0].detail,
                  "To keep the other program's changes and put back the ISOM data, use 'Fix the "
                  "isometrics section'.");
        EXPECT_EQ(std::filesystem::exists(path), present);
        if (present) {
            EXPECT_EQ(test::ReadFileBytes(path), changed);
        }
        EXPECT_EQ(StatusBar(), "Not saved: map.chk was changed by another program");

        // Yes writes the window's copy; the next Save then has nothing to ask.
        t.messages.answers = {true};
        window.Save();
        // The window still holds the 4 x 4 map it read, so the whole file returns to those bytes,
        // also where it had been removed.
        EXPECT_EQ(test::ReadFileBytes(path), Map(4, 4));
        window.Save();
        // Two questions in all: the one answered No and the one answered Yes. A third would mean
        // that the window did not take its own write as the new known state of the file.
        EXPECT_EQ(t.messages.asked.size(), 2u);
        EXPECT_TRUE(t.messages.shown.empty());
        // Closing the window keeps the next case from meeting one that remembers this case's file.
        map->parentWidget()->close();
    }
}

TEST_F(OutsideChangesTest, TwoWindowsOnOneFileDoNotUndoEachOther) {
    const std::string path = WriteMap("twice.chk", Map(4, 4));
    MapWindow* first = window.OpenFile(path);
    MapWindow* second = window.OpenFile(path);
    ASSERT_TRUE(first && second);

    Type(first, "newWidthBox", "2");
    ASSERT_TRUE(first->SaveMap());
    const std::string firstWrote = test::ReadFileBytes(path);
    EXPECT_TRUE(t.messages.asked.empty()); // its own earlier read and write are no change

    EXPECT_FALSE(second->SaveMap()); // asked, and the answer is No
    ASSERT_EQ(t.messages.asked.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(path), firstWrote);

    // The first window's next Save is its own file as it left it: no question.
    ASSERT_TRUE(first->SaveMap());
    EXPECT_EQ(t.messages.asked.size(), 1u);
}

// Save As guards the window's own file just as Save does, because picking the same path again
// would replace the other program's work too.
TEST_F(OutsideChangesTest, SaveAsOntoTheSameFileAsksAndOntoAnotherDoesNot) {
    const std::string path = WriteMap("map.chk", Map(4, 4));
    const std::string other = WriteMap("other.chk", Map(2, 2));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);
    test::WriteFileBytes(path, Map(2, 2));

    t.fileDialog.answers = {path};
    window.SaveAs();
    // With no answer queued the question gets No, so the 2 x 2 map of the other program stays.
    EXPECT_EQ(t.messages.asked.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(path), Map(2, 2));

    t.fileDialog.answers = {other}; // the dialog itself asked about replacing it
    window.SaveAs();
    // The count stays at one from the first Save As. The window never read the second file, so it
    // has nothing to compare it with, and a question here would be the user's second for one
    // choice.
    EXPECT_EQ(t.messages.asked.size(), 1u);
    EXPECT_EQ(test::ReadFileBytes(other), Map(4, 4));
}

TEST_F(OutsideChangesTest, FixDoesNotAskButChecksTheSize) {
    struct Case {
        const char* what;
        std::string othersSaved;
        const char* width;
        const char* height;
        bool fill;
        bool writes;
    };
    const Case cases[] = {
        {"the boxes match the file", Map(6, 4), "6", "4", false, true},
        {"the other editor did not resize yet", Map(4, 4), "6", "4", false, false},
        {"another size in the file", Map(6, 2), "6", "4", false, false},
        {"the fill box looks at no size", Map(6, 2), "6", "4", true, true},
        // The box shows 256 for it, but the file's own size is what counts.
        {"a size the boxes cannot hold", Map(257, 4), "256", "4", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteMap("map.chk", Map(4, 4));
        MapWindow* map = window.OpenFile(path);
        ASSERT_NE(map, nullptr);
        Type(map, "newWidthBox", c.width);
        Type(map, "newHeightBox", c.height);
        test::Child<QCheckBox>(*map, "fillBox")->setChecked(c.fill);
        test::WriteFileBytes(path, c.othersSaved);
        const std::string held = map->Document().Sects().JoinSects();
        t.messages.shown.clear();
        t.messages.asked.clear();

        Fix(map);
        EXPECT_TRUE(t.messages.asked.empty());
        EXPECT_EQ(test::ReadFileBytes(path) != c.othersSaved, c.writes);
        if (c.writes) {
            EXPECT_TRUE(t.messages.shown.empty());
            // Fix wrote the file, so a Save after it has nothing to ask.
            window.Save();
            EXPECT_TRUE(t.messages.asked.empty());
        } else {
            ASSERT_EQ(t.messages.shown.size(), 1u);
            if (c.othersSaved == Map(257, 4)) {
                EXPECT_EQ(t.messages.shown[0].text,
                          path + " is 257 x 4 in the file, larger than the size boxes hold (at "
                                 "most 256 x 256), so its ISOM section cannot be resized to that "
                                 "size. Resize the map to at most 256 x 256 in the other editor "
                                 "and save it there first.");
            } else {
                const std::string fileSize = c.othersSaved == Map(4, 4) ? "4 x 4" : "6 x 2";
                EXPECT_EQ(t.messages.shown[0].text,
                          path + " is " + fileSize +
                              " in the file, but the boxes say 6 x 4. Resize the map to 6 x 4 in "
                              "the other editor and save it there first, or type " +
                              fileSize + ".");
            }
            EXPECT_EQ(map->Document().Sects().JoinSects(), held);
            EXPECT_EQ(StatusBar(), "Not fixed: map.chk");
        }
        map->parentWidget()->close();
    }
}

TEST_F(OutsideChangesTest, ChunkDataWithoutASizeOpensNoWindow) {
    const std::string text = WriteMap("garbage.scm", "garbage\n");
    const std::string empty = WriteMap("empty.scx", "");
    const std::string noDim = WriteMap("nodim.chk", Section("ISOM", "abc"));
    for (const std::string& path : {text, empty, noDim}) {
        const std::string before = test::ReadFileBytes(path);
        t.messages.shown.clear();
        EXPECT_EQ(window.OpenFile(path), nullptr);
        ASSERT_EQ(t.messages.shown.size(), 1u);
        EXPECT_EQ(t.messages.shown[0].text,
                  path + " is not a StarCraft scenario: it has no \"DIM \" section.");
        EXPECT_EQ(test::ReadFileBytes(path), before);
    }
    EXPECT_TRUE(test::Workspace(window)->subWindowList().isEmpty());

    // A window whose file became such data since refuses to fix it.
    const std::string path = WriteMap("map.chk", Map(4, 4));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);
    test::WriteFileBytes(path, "garbage\n");
    t.messages.shown.clear();
    Fix(map);
    ASSERT_EQ(t.messages.shown.size(), 1u);
    EXPECT_EQ(t.messages.shown[0].text,
              path + " is not a StarCraft scenario: it has no \"DIM \" section.");
    EXPECT_EQ(test::ReadFileBytes(path), "garbage\n");
}

TEST_F(OutsideChangesTest, TheStatusBarSaysWhatEachOpenSaveAndFixDid) {
    const std::string path = WriteMap("map.chk", Map(4, 4));
    MapWindow* map = window.OpenFile(path);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(StatusBar(), "Opened map.chk (4 x 4)");

    const std::string before = test::ReadFileBytes(path);
    window.Save();
    EXPECT_EQ(StatusBar(), "Nothing written: map.chk already holds exactly this map");
    Fix(map);
    EXPECT_EQ(StatusBar(), "Nothing written: map.chk already holds exactly this map");
    EXPECT_EQ(test::ReadFileBytes(path), before);
    Type(map, "newWidthBox", "2");
    Type(map, "newHeightBox", "6");
    window.Save();
    EXPECT_EQ(StatusBar(), "Saved map.chk: ISOM section resized from 4 x 4 to 2 x 6; it no longer "
                           "fits the map's 4 x 4 size");
    EXPECT_EQ(StatusTip(),
              "Saved " + path +
                  ": ISOM section resized from 4 x 4 to 2 x 6 (112 bytes); it no longer fits "
                  "the map's 4 x 4 size");
    SaveFilled(map);
    EXPECT_EQ(StatusBar(), "Saved map.chk: ISOM section filled");
    EXPECT_EQ(StatusTip(), "Saved " + path + ": ISOM section filled (112 bytes)");

    test::WriteFileBytes(path, Map(2, 6));
    Fix(map);
    EXPECT_EQ(StatusBar(), "Fixed map.chk: ISOM section put back, unchanged (already 2 x 6)");

    // A protected map's few bytes of ISOM fit no size: the open and the Save say so, the tip
    // with the figures.
    const std::string guarded =
        WriteMap("guarded.chk", DimSection(4, 4) + Section("ISOM", std::string(40, 'i')) +
                                    Section("MTXM", std::string(3, 'm')));
    MapWindow* other = window.OpenFile(guarded);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(StatusBar(), "guarded.chk: its tiles do not fit its size (protected or damaged; "
                           "the repair cannot mend it)");
    EXPECT_EQ(StatusTip(),
              guarded +
                  ": its tiles do not fit its size (protected or damaged; the repair cannot mend "
                  "it) (4 x 4; ISOM 40 bytes (needs 120), MTXM 3 bytes (needs 32))");
    // A fill keeps the length, so the section still fits no size.
    SaveFilled(other);
    EXPECT_EQ(StatusBar(), "Saved guarded.chk: ISOM section filled, but it fits no layout before "
                           "or after (protected or damaged)");
    EXPECT_EQ(StatusTip(), "Saved " + guarded +
                               ": ISOM section filled, but it fits no layout before or after "
                               "(protected or damaged): 40 bytes, 4 x 4 needs 120; then 40 "
                               "bytes, 4 x 4 needs 120");
    // A resize gives the new size's whole layout: the section fits it, though not the map's.
    Type(other, "newWidthBox", "2");
    window.Save();
    EXPECT_EQ(StatusBar(), "Saved guarded.chk: ISOM section resized from 4 x 4 to 2 x 4; it no "
                           "longer fits the map's 4 x 4 size");
}

// The bar never speaks of what is gone: a failed open replaces the last map's line, a closed
// map window takes its own line with it, and a line too long for the bar does not widen the
// frame (the tip holds it whole).
TEST_F(OutsideChangesTest, TheStatusBarForgetsClosedMapsAndFailedOpensAndCutsLongLines) {
    window.show();
    MapWindow* first = window.OpenFile(WriteMap("first.chk", Map(4, 4)));
    MapWindow* second = window.OpenFile(WriteMap("second.chk", Map(4, 4)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(StatusBar(), "Opened second.chk (4 x 4)");
    first->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(StatusBar(), "Opened second.chk (4 x 4)") << "another map's line stays";
    second->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(StatusBar(), "");
    EXPECT_EQ(window.statusBar()->toolTip(), "");

    MapWindow* third = window.OpenFile(WriteMap("third.chk", Map(4, 4)));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(window.OpenFile(dir.file("missing.chk")), nullptr);
    EXPECT_EQ(StatusBar(), "Could not open missing.chk");
    EXPECT_NE(
        window.statusBar()->toolTip().indexOf(QString::fromStdString(dir.file("missing.chk"))), -1);

    const int width = window.width();
    const std::string longLine(3000, 'w');
    third->SetStatus(longLine, longLine);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.width(), width);
    EXPECT_EQ(StatusBar(), longLine);
    EXPECT_EQ(StatusTip(), longLine);
}

// The filter follows the ending of the open map, whatever its case, as "b.SCX" shows. An ending
// without a filter of its own falls back to index 0.
TEST_F(OutsideChangesTest, SaveAsStartsOnTheFilterOfTheMapsEnding) {
    struct Case {
        const char* name;
        std::size_t filter;
    };
    for (const Case& c : {Case{"a.scm", 1}, Case{"b.SCX", 2}, Case{"c.chk", 3}, Case{"d.map", 0}}) {
        const std::string path = WriteMap(c.name, Map(4, 4));
        MapWindow* map = window.OpenFile(path);
        ASSERT_NE(map, nullptr) << c.name;
        t.fileDialog.shown.clear();
        // An empty answer stands for a cancelled dialog: the test needs only what the dialog was
        // shown with, and nothing is saved.
        t.fileDialog.answers = {std::nullopt};
        window.SaveAs();
        ASSERT_EQ(t.fileDialog.shown.size(), 1u);
        EXPECT_EQ(t.fileDialog.shown[0].filterIndex, c.filter) << c.name;
        EXPECT_EQ(t.fileDialog.shown[0].filter, kSaveAsFilter);
        // The next Open starts on its own first filter again.
        t.fileDialog.answers = {std::nullopt};
        window.Open();
        EXPECT_EQ(t.fileDialog.shown.back().filterIndex, 0u);
        map->parentWidget()->close();
    }
}

} // namespace
} // namespace tessary
