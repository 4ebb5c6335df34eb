#include "status_text/edit_report.h"

#include "map_document/map_document.h"
#include "map_document/map_messages.h"
#include "terrain_view/map_terrain.h"

#include <gtest/gtest.h>

#include <regex>

namespace tessary {
namespace {

// 128 x 128 needs 65 x 8 x 129 = 67080 bytes, 96 x 80 needs 49 x 8 x 81 = 31752, 64 x 64
// needs 33 x 8 x 65 = 17160.
//
// One sentence for each kind of edit, whichever program made it: the window names only the
// file it saved (the names below left empty), the command line also the files the edit came
// from when they are other files.
TEST(EditReport, SaysWhatEachKindOfEditDidInOneSentence) {
    const EditFiles window{"MAP", "", ""};
    const EditFiles elsewhere{"OUT", "SRC", ""};
    const EditFiles repairedInPlace{"RESIZED", "ORIG", ""};
    const EditFiles repairedElsewhere{"OUT", "ORIG", "RESIZED"};
    struct Case {
        EditFiles files;
        EditRecord edit;
        const char* text;
    };
    const Case cases[] = {
        {window,
         {false, true, true, {128, 128}, {128, 128}, 67080, 67080, {}, false},
         "Saved MAP: ISOM section filled (67080 bytes)"},
        {window,
         {false, true, false, {128, 128}, {96, 80}, 67080, 31752, {}, false},
         "Saved MAP: ISOM section resized from 128 x 128 to 96 x 80 (31752 bytes)"},
        {elsewhere,
         {false, true, false, {128, 128}, {128, 128}, 67080, 67080, {}, false},
         "Saved OUT: ISOM section unchanged (already 128 x 128)"},
        {window,
         {false, false, false, {128, 128}, {128, 128}, 0, 0, {}, false},
         "Saved MAP: no ISOM section; sections unchanged"},
        {elsewhere,
         {false, false, true, {128, 128}, {128, 128}, 0, 0, {}, false},
         "Saved OUT: SRC has no ISOM section; sections unchanged"},
        // A section that did not fit but does after the resize was mended: no note.
        {window,
         {false, true, false, {128, 128}, {64, 64}, 40, 17160, {}, false},
         "Saved MAP: ISOM section resized from 128 x 128 to 64 x 64 (17160 bytes)"},
        {window,
         {false, true, false, {128, 128}, {64, 64}, 40, 16, {}, false},
         "Saved MAP: ISOM section resized from 128 x 128 to 64 x 64, but it fits no layout "
         "before or after (protected or damaged): 40 bytes, 128 x 128 needs 67080; then 16 "
         "bytes, 64 x 64 needs 17160"},
        {window,
         {true, true, false, {128, 128}, {96, 80}, 67080, 31752, {}, false},
         "Fixed MAP: ISOM section put back, resized from 128 x 128 to 96 x 80 (31752 bytes)"},
        {repairedElsewhere,
         {true, true, false, {128, 128}, {96, 80}, 67080, 31752, {}, false},
         "Fixed OUT: ISOM section of ORIG put back into the sections of RESIZED, resized from "
         "128 x 128 to 96 x 80 (31752 bytes)"},
        {repairedInPlace,
         {true, true, true, {128, 128}, {128, 128}, 67080, 67080, {}, false},
         "Fixed RESIZED: ISOM section of ORIG put back, filled (67080 bytes)"},
        {window,
         {true, false, false, {96, 80}, {96, 80}, 31752, 31752, {}, false},
         "Fixed MAP: no ISOM section to put back; the file's own kept"},
        {repairedElsewhere,
         {true, false, true, {96, 80}, {96, 80}, 31752, 31752, {}, false},
         "Fixed OUT: ORIG has no ISOM section to put back; that of RESIZED filled (31752 "
         "bytes)"},
        {repairedElsewhere,
         {true, true, false, {128, 128}, {96, 80}, 67080, 31752, {}, true},
         "Nothing written: OUT already holds exactly this map"},
        {window,
         {false, false, false, {96, 80}, {96, 80}, 31752, 31752, {}, true},
         "Nothing written: MAP already holds exactly this map; it has no ISOM section to edit"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EditSentenceInFull(c.files, c.edit), c.text);
        // The status line's own shows the same without the lengths.
        const std::string shown =
            std::regex_replace(std::regex_replace(c.text, std::regex(" \\([0-9]+ bytes\\)"), ""),
                               std::regex("(damaged\\)): .*"), "$1");
        EXPECT_EQ(EditSentence(c.files, c.edit), shown);
    }
}

// The status line names the map's own size when the section the edit left does not match it.
TEST(EditReport, SaysWhenTheSectionNoLongerFitsTheMap) {
    struct Case {
        bool repair;
        IsomLayout before, after;
        bool fill;
        const char* text;
    };
    const Case cases[] = {
        {false,
         {128, 128},
         {96, 256},
         false,
         "Saved MAP: ISOM section resized from 128 x 128 to 96 x 256; it no "
         "longer fits the map's 128 x 128 size"},
        {false,
         {96, 80},
         {64, 64},
         false,
         "Saved MAP: ISOM section resized from 96 x 80 to 64 x 64; it does not "
         "fit the map's 128 x 128 size"},
        {false,
         {96, 80},
         {96, 80},
         false,
         "Saved MAP: ISOM section unchanged (already 96 x 80); it does not fit the map's 128 x "
         "128 size"},
        {true,
         {128, 128},
         {96, 80},
         false,
         "Fixed MAP: ISOM section put back, resized from 128 x 128 to 96 x 80; it "
         "no longer fits the map's 128 x 128 size"},
        {false,
         {96, 80},
         {128, 128},
         false,
         "Saved MAP: ISOM section resized from 96 x 80 to 128 x 128"},
        // A fill keeps the length the section had: it makes no claim on the map's size.
        {false, {96, 80}, {96, 80}, true, "Saved MAP: ISOM section filled"},
    };
    for (const Case& c : cases) {
        EditRecord edit;
        edit.repair = c.repair;
        edit.hasIsom = true;
        edit.fill = c.fill;
        edit.before = c.before;
        edit.after = c.after;
        edit.lengthBefore = IsomLengthFor(c.before.width, c.before.height);
        edit.lengthAfter = IsomLengthFor(c.after.width, c.after.height);
        edit.mapSize = {128, 128};
        EXPECT_EQ(EditSentence({"MAP", "", ""}, edit), c.text);
    }
}

// A whole-map resize: the same sentence in the window and the command line, which may also
// name the file it was resized from.
TEST(EditReport, SaysWhatAWholeMapResizeDidAndRemoved) {
    MapResizeReport report;
    report.from = {128, 128};
    report.to = {96, 80};
    EXPECT_EQ(MapResizedText("MAP", "", report), "Resized MAP to 96 x 80 (was 128 x 128)");
    report.units = {10, 88};
    report.removedStartLocations = {1, 2};
    report.startLocationsKept = 2;
    report.sprites = {0, 10};
    report.doodads = {5, 72};
    EXPECT_EQ(MapResizedText("OUT", "SRC", report),
              "Resized SRC to 96 x 80 (was 128 x 128) and saved it as OUT; removed 88 units, "
              "including the start locations of players 1 and 2, 10 sprites and 72 doodads");
}

TEST(EditReport, ARepairResizesOnlyToTheChangedFilesSize) {
    const auto typeIt = [](std::uint32_t w, std::uint32_t h) { return "type " + SizeText(w, h); };
    IsomEditParams p;
    p.newWidth = 96;
    p.newHeight = 80;
    EXPECT_TRUE(CheckRepairSize("MAP", {96, 80}, p, "the boxes say", typeIt));
    const Status refused = CheckRepairSize("MAP", {128, 112}, p, "the boxes say", typeIt);
    EXPECT_EQ(refused.reason(),
              "MAP is 128 x 112 in the file, but the boxes say 96 x 80. Resize the map to 96 x 80 "
              "in the other editor and save it there first, or type 128 x 112.");
    // The boxes hold at most 256 and show 256 for anything larger; a section resized to what
    // they show would fit neither size, so such a file is refused whatever is asked.
    p.newWidth = 256;
    p.newHeight = 256;
    for (const IsomLayout fileSize :
         {IsomLayout{257, 256}, IsomLayout{256, 257}, IsomLayout{40000, 80}}) {
        const Status beyond = CheckRepairSize("MAP", fileSize, p, "the boxes say", typeIt);
        EXPECT_FALSE(beyond);
        EXPECT_EQ(beyond.reason(),
                  "MAP is " + SizeText(fileSize.width, fileSize.height) +
                      " in the file, larger than the size boxes hold (at most 256 x 256), so its "
                      "ISOM section cannot be resized to that size. Resize the map to at most "
                      "256 x 256 in the other editor and save it there first.");
    }
    EXPECT_TRUE(CheckRepairSize("MAP", {256, 256}, p, "the boxes say", typeIt));
    p.fill = true;
    EXPECT_TRUE(CheckRepairSize("MAP", {128, 112}, p, "the boxes say", typeIt));
}

} // namespace
} // namespace tessary
