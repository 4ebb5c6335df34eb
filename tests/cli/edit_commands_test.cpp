#include "cli/edit_commands.h"
#include "kit/scenario_bytes.h"

#include "cli/cli.h"
#include "isom/edit_isom.h"
#include "kit/temp_dir.h"
#include "map_document/map_document.h"
#include "platform/system_services.h"
#include "scenario/byte_codec.h"
#include "scenario/little_endian.h"
#include "support/fake_archive_control.h"
#include "support/run_cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace tessary::cli {
namespace {

using test::Section;

using test::FakeArchiveControl;
using test::ReadFileBytes;
using test::WriteFileBytes;

std::string Dim(int w, int h) {
    return little_endian::Bytes16(w) + little_endian::Bytes16(h);
}

// Bytes that count upwards from salt and start again at 0 after 250, so a piece that is moved or
// lost shows up in a comparison. Different salts tell sections apart: Numbered(16, 7) runs from 7
// to 22, while kIsom runs from 0 to 71.
std::string Numbered(std::size_t length, int salt = 0) {
    std::string data(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        data[i] = static_cast<char>((i + static_cast<std::size_t>(salt)) % 251);
    }
    return data;
}

// A 4 x 2 map: three rows of three ISOM entries.
const std::string kIsom = Numbered(72);
// Uses kIsom, so it has to stay below it: objects at namespace scope that are initialised at run
// time are set up in the order of their definitions.
const std::string kMap = Section("VER ", "\x3b\x00") + Section("DIM ", Dim(4, 2)) +
                         Section("ISOM", kIsom) + Section("MTXM", Numbered(16, 7));

SectionRecord IsomOf(const std::string& chunk) {
    SectionList list;
    list.SplitSects(chunk);
    const std::optional<SectionView> isom = list.Find("ISOM");
    return isom ? SectionRecord(*isom) : SectionRecord();
}

class EditCommandsTest : public ::testing::Test {
protected:
    int Run(int (*command)(CliContext&, const Args&, std::ostream&, std::ostream&),
            const Args& args) {
        return test::RunCli(command, fs, mpq, args, out, err);
    }

    // Returns the full path, which is what the commands are given and what their messages are
    // searched for.
    std::string File(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir.file(name), bytes);
        return dir.file(name);
    }

    // GoogleTest builds a new fixture for each test, so files and messages do not carry over from
    // one test to another.
    test::TempDir dir;
    SystemFileSystem fs;
    FakeArchiveControl mpq;
    std::ostringstream out, err;
};

TEST_F(EditCommandsTest, FillWritesTheFilledSectionToOutAndLeavesTheMapAlone) {
    const std::string map = File("map.chk", kMap);
    ASSERT_EQ(Run(RunFill, {map, dir.file("out.chk"), "--tile", "2", "--tile-flags", "3",
                            "--border=5", "--border-flags", "4"}),
              kExitOk)
        << err.str();
    const std::string written = ReadFileBytes(dir.file("out.chk"));
    std::string expected;
    for (int i = 0; i < 36; ++i) {
        expected += "\x23\x45";
    }
    EXPECT_EQ(IsomOf(written).bytes, expected);
    EXPECT_EQ(written.size(), kMap.size()); // the length stays, and so does every other section
    EXPECT_EQ(ReadFileBytes(map), kMap);
}

TEST_F(EditCommandsTest, ResizeGivesTheBytesOfTheMapWindowsSave) {
    const std::string map = File("map.chk", kMap);
    ASSERT_EQ(Run(RunResize, {map, dir.file("out.chk"), "--size", "6x3", "--read-from", "2,1",
                              "--place-at", "1,1", "--tile", "4"}),
              kExitOk)
        << err.str();
    EXPECT_EQ(ReadFileBytes(map), kMap);

    const std::string copy = File("copy.chk", kMap);
    MapDocument doc(fs, mpq, copy);
    ASSERT_TRUE(doc.LoadMap());
    IsomEditParams p;
    p.newWidth = 6;
    p.newHeight = 3;
    p.readFromX = 2;
    p.readFromY = 1;
    p.placeAtX = 1;
    p.placeAtY = 1;
    p.tile = 4;
    ASSERT_TRUE(doc.SaveMap(p));
    EXPECT_EQ(ReadFileBytes(dir.file("out.chk")), ReadFileBytes(copy));
    EXPECT_EQ(IsomOf(ReadFileBytes(copy)).bytes.size(), 4u * 8 * 4);
}

TEST_F(EditCommandsTest, ResizeInPlaceWorksOnArchives) {
    const std::string map =
        File("map.scx", FakeArchiveControl::Build({{kScenarioEntry, kMap}, {"sound.wav", "w"}}));
    ASSERT_EQ(Run(RunResize, {map, "--size", "4x3"}), kExitOk) << err.str();
    std::map<std::string, std::string> entries;
    ASSERT_TRUE(FakeArchiveControl::Parse(ReadFileBytes(map), entries));
    EXPECT_EQ(entries["sound.wav"], "w");
    EXPECT_EQ(
        IsomOf(entries[kScenarioEntry]).bytes, kIsom + std::string("\x10\0", 2) + [] {
            std::string row;
            for (int i = 0; i < 11; ++i) {
                row += std::string("\x10\0", 2);
            }
            return row;
        }());
    EXPECT_EQ(out.str(), "Saved \"" + map +
                             "\": ISOM section resized from 4 x 2 to 4 x 3 (96 bytes); it no "
                             "longer fits the map's 4 x 2 size.\n");
}

// A map without the section is no error. Even "DIM " still says 4 x 2 after a resize to 8 x 8,
// since the size in the file is not the command's to change, and the odd three bytes of "MTXM"
// pass through as they are.
TEST_F(EditCommandsTest, MapWithoutIsomIsWrittenWithItsSectionsUnchanged) {
    const std::string chunk = Section("DIM ", Dim(4, 2)) + Section("MTXM", "abc");
    const std::string map = File("map.chk", chunk);
    ASSERT_EQ(Run(RunResize, {map, dir.file("out.chk"), "--size", "8x8"}), kExitOk);
    EXPECT_EQ(ReadFileBytes(dir.file("out.chk")), chunk);
    ASSERT_EQ(Run(RunFill, {map}), kExitOk);
    EXPECT_EQ(ReadFileBytes(map), chunk);
}

// One command line that must be refused. The first entry of args is the command's name, which the
// test takes off before the call.
struct UsageCase {
    // Becomes the last part of the test's name, so it has to be unique in the list and made of
    // letters, digits and underscores only.
    const char* name;
    std::vector<std::string> args; // "MAP" and "OUT" stand for the test's files
    // Searched for in the message as a plain piece of text. For pairs it can include the
    // coordinate, as in "--place-at X", to show that the right half was blamed.
    const char* named;             // what the message must name
    bool repair = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UsageCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class UsageErrors : public EditCommandsTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageErrors, ExitOneNameTheArgumentAndWriteNothing) {
    const UsageCase& c = GetParam();
    const std::string map = File("map.chk", kMap);
    std::vector<std::string> args;
    for (const std::string& a : c.args) {
        args.push_back(a == "MAP" ? map : a == "OUT" ? dir.file("out.chk") : a);
    }
    const std::string command = args.front();
    args.erase(args.begin());
    // A name other than fill and resize runs repair, so a new command in the table needs a branch
    // of its own here.
    const auto run = command == "fill" ? RunFill : command == "resize" ? RunResize : RunRepair;
    EXPECT_EQ(Run(run, args), kExitUsage);
    EXPECT_NE(err.str().find(c.named), std::string::npos) << err.str();
    EXPECT_EQ(err.str().back(), '\n');
    // The map is valid in each case, so a file written at all would mean that the arguments were
    // checked too late.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.chk")));
    EXPECT_EQ(ReadFileBytes(map), kMap);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, UsageErrors,
    ::testing::Values(
        UsageCase{"SizeAbove256", {"resize", "MAP", "OUT", "--size", "257x10"}, "--size"},
        UsageCase{"SizeWithoutHeight", {"resize", "MAP", "OUT", "--size", "10"}, "--size"},
        UsageCase{"SizeNegative", {"resize", "MAP", "OUT", "--size", "-1x5"}, "--size"},
        UsageCase{"SizeNotANumber", {"resize", "MAP", "OUT", "--size", "ax5"}, "--size"},
        UsageCase{
            "SizeHuge", {"resize", "MAP", "OUT", "--size", "99999999999999999999999x1"}, "--size"},
        UsageCase{"SizeMissing", {"resize", "MAP", "OUT"}, "--size"},
        UsageCase{
            "SizeTwice", {"resize", "MAP", "OUT", "--size", "4x4", "--size", "5x5"}, "--size"},
        UsageCase{
            "TileAbove15", {"resize", "MAP", "OUT", "--size", "8x8", "--tile", "16"}, "--tile"},
        UsageCase{
            "TileFlagsNotANumber", {"fill", "MAP", "OUT", "--tile-flags", "x"}, "--tile-flags"},
        UsageCase{"BorderNegative", {"fill", "MAP", "OUT", "--border", "-1"}, "--border"},
        UsageCase{"BorderFlagsHuge",
                  {"fill", "MAP", "OUT", "--border-flags", "18446744073709551631"},
                  "--border-flags"},
        UsageCase{"OptionWithoutValue", {"fill", "MAP", "OUT", "--tile"}, "--tile"},
        UsageCase{"UnknownOption", {"fill", "MAP", "OUT", "--frobnicate", "1"}, "--frobnicate"},
        UsageCase{"PlaceAtBeyondWidth",
                  {"resize", "MAP", "OUT", "--size", "6x3", "--place-at", "7,0"},
                  "--place-at X"},
        UsageCase{"PlaceAtBeyondHeight",
                  {"resize", "MAP", "OUT", "--size", "6x3", "--place-at", "0,4"},
                  "--place-at Y"},
        UsageCase{"ReadFromBeyondMapWidth",
                  {"resize", "MAP", "OUT", "--size", "6x3", "--read-from", "5,0"},
                  "--read-from X"},
        UsageCase{"ReadFromBeyondMapHeight",
                  {"resize", "MAP", "OUT", "--size", "6x3", "--read-from", "0,3"},
                  "--read-from Y"},
        UsageCase{"ReadFromNotAPair",
                  {"resize", "MAP", "OUT", "--size", "6x3", "--read-from", "1"},
                  "--read-from"},
        UsageCase{"ResizeTakesNoFillSwitch",
                  {"resize", "MAP", "OUT", "--size", "6x3", "--fill"},
                  "--fill"},
        UsageCase{"PlaceAtWithoutSize", {"resize", "MAP", "OUT", "--place-at", "1,1"}, "--size"},
        UsageCase{"FillWithoutMap", {"fill"}, "fill"},
        UsageCase{"FillWithThreeFiles", {"fill", "MAP", "OUT", "third"}, "fill"},
        UsageCase{"RepairWithOneFile", {"repair", "MAP"}, "repair"},
        UsageCase{
            "RepairSizeAbove256", {"repair", "MAP", "MAP", "OUT", "--size", "300x3"}, "--size"},
        UsageCase{"RepairReadFromIsNotAnOption",
                  {"repair", "MAP", "MAP", "OUT", "--read-from", "1,1"},
                  "--read-from"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a missing input, a target that cannot be created and a missing second input. Each message
// has to name the file that failed, not just another one from the same command line.
TEST_F(EditCommandsTest, FileErrorsExitTwoAndChangeNothing) {
    const std::string map = File("map.chk", kMap);
    EXPECT_EQ(Run(RunFill, {dir.file("missing.chk")}), kExitFileError);
    EXPECT_NE(err.str().find("missing.chk"), std::string::npos) << err.str();

    const std::string nowhere = (dir.path() / "no folder" / "out.chk").string();
    EXPECT_EQ(Run(RunResize, {map, nowhere, "--size", "8x8"}), kExitFileError);
    EXPECT_NE(err.str().find("out.chk"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(nowhere));

    // The original can be read here and only the other editor's map is missing, so the failure
    // comes from the second input; the output must still not appear.
    EXPECT_EQ(Run(RunRepair, {map, dir.file("gone.chk"), dir.file("out.chk")}), kExitFileError);
    EXPECT_NE(err.str().find("gone.chk"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.chk")));
    EXPECT_EQ(ReadFileBytes(map), kMap);
}

// As another editor leaves a map it resized from 4 x 2 to 6 x 3: a new "DIM ", an ISOM section
// of its own, a changed version and an added section.
const std::string kResized = Section("VER ", "\x3f\x00") + Section("DIM ", Dim(6, 3)) +
                             Section("ISOM", Numbered(128, 99)) + Section("MTXM", Numbered(24, 3)) +
                             Section("UNIT", "units");

std::string Replaced(const std::string& chunk, const std::string& isom) {
    SectionList list;
    list.SplitSects(chunk);
    SectionRecord& rec = *list.FindToChange("ISOM");
    rec.declaredSize = static_cast<std::int32_t>(isom.size());
    rec.bytes = isom;
    return list.JoinSects();
}

TEST_F(EditCommandsTest, RepairPutsTheOriginalIsomResizedIntoTheOtherEditorsSections) {
    const std::string original = File("original.chk", kMap);
    const std::string resized = File("resized.chk", kResized);
    ASSERT_EQ(Run(RunRepair, {original, resized, dir.file("out.chk")}), kExitOk) << err.str();

    SectionRecord kept = IsomOf(kMap);
    IsomLayout layout{4, 2};
    IsomEditParams p;
    p.newWidth = 6;
    p.newHeight = 3;
    EditIsom(kept, layout, p);
    const std::string expected = Replaced(kResized, kept.bytes);
    EXPECT_EQ(ReadFileBytes(dir.file("out.chk")), expected);
    EXPECT_EQ(ReadFileBytes(resized), kResized);
    EXPECT_EQ(ReadFileBytes(original), kMap);

    // In place, through the map window's own repair: the same bytes.
    ASSERT_EQ(Run(RunRepair, {original, resized}), kExitOk) << err.str();
    EXPECT_EQ(ReadFileBytes(resized), expected);
}

// The kept section may only take the size the other editor gave the map: any other would fit
// neither the old size nor the new one.
TEST_F(EditCommandsTest, RepairSizeMustBeTheOtherEditorsSize) {
    const std::string original = File("original.chk", kMap);
    const std::string resized = File("resized.chk", kResized);
    EXPECT_EQ(Run(RunRepair, {original, resized, "--size", "2x1"}), kExitFileError);
    EXPECT_NE(err.str().find(resized +
                             " is 6 x 3 in the file, but --size says 2 x 1. Resize the map to "
                             "2 x 1 in the other editor and save it there first, or give "
                             "--size 6x3."),
              std::string::npos)
        << err.str();
    EXPECT_EQ(ReadFileBytes(resized), kResized);

    ASSERT_EQ(Run(RunRepair, {original, resized, "--size", "6x3", dir.file("out.chk")}), kExitOk)
        << err.str();
    ASSERT_EQ(Run(RunRepair, {original, resized}), kExitOk) << err.str();
    EXPECT_EQ(ReadFileBytes(dir.file("out.chk")), ReadFileBytes(resized));
}

// The boxes show 256 for a 257: a re-read map of that size has no size the repair may ask for,
// with --size or without.
TEST_F(EditCommandsTest, RepairRefusesAChangedFileLargerThanTheBoxes) {
    const std::string original = File("original.chk", kMap);
    const std::string chunk = Section("DIM ", Dim(257, 256)) + Section("ISOM", "x");
    const std::string resized = File("resized.chk", chunk);
    const std::string reason =
        resized + " is 257 x 256 in the file, larger than the size boxes hold";
    EXPECT_EQ(Run(RunRepair, {original, resized, "--size", "256x256"}), kExitFileError);
    EXPECT_NE(err.str().find(reason), std::string::npos) << err.str();
    EXPECT_EQ(Run(RunRepair, {original, resized}), kExitFileError);
    EXPECT_NE(err.str().find(reason), std::string::npos) << err.str();
    EXPECT_EQ(ReadFileBytes(resized), chunk);
    // A fill looks at no size.
    EXPECT_EQ(Run(RunRepair, {original, resized, dir.file("out.chk"), "--fill"}), kExitOk)
        << err.str();
}

// With nothing to put back, the other editor's own ISOM section stays and the result is its map
// byte for byte, both in a new file and in place. This counts as success, not as an error.
TEST_F(EditCommandsTest, RepairWithoutOriginalIsomKeepsTheOtherEditorsSections) {
    const std::string original =
        File("original.chk", Section("DIM ", Dim(4, 2)) + Section("MTXM", "m"));
    const std::string resized = File("resized.chk", kResized);
    ASSERT_EQ(Run(RunRepair, {original, resized, dir.file("out.chk")}), kExitOk) << err.str();
    EXPECT_EQ(ReadFileBytes(dir.file("out.chk")), kResized);
    ASSERT_EQ(Run(RunRepair, {original, resized}), kExitOk) << err.str();
    EXPECT_EQ(ReadFileBytes(resized), kResized);
}

// Each command reports its edit in the sentence the window's status line gives for it, the
// files named by their quoted paths, the ones the edit came from only where they are not the
// file written.
TEST_F(EditCommandsTest, EachEditIsReportedInTheWindowsSentence) {
    using Command = int (*)(CliContext&, const Args&, std::ostream&, std::ostream&);
    struct Case {
        Command command;
        std::vector<std::string> args; // {MAP}, {OUT}, {ORIG}, {RESIZED}, {NOISOM}: the files
        const char* said;              // the same words, the files' paths quoted
    };
    const Case cases[] = {
        {RunFill, {"{MAP}"}, "Saved {MAP}: ISOM section filled (72 bytes)."},
        {RunFill,
         {"{MAP}", "{OUT}", "--tile", "3"},
         "Saved {OUT}: ISOM section filled (72 bytes)."},
        {RunResize,
         {"{MAP}", "{OUT}", "--size", "4x3"},
         "Saved {OUT}: ISOM section resized from 4 x 2 to 4 x 3 (96 bytes); it no longer fits the "
         "map's 4 x 2 size."},
        {RunResize,
         {"{MAP}", "{OUT}", "--size", "4x2"},
         "Saved {OUT}: ISOM section unchanged (already 4 x 2)."},
        {RunResize,
         {"{MAP}", "--size", "4x2"},
         "Nothing written: {MAP} already holds exactly this map."},
        {RunFill,
         {"{NOISOM}", "{OUT}"},
         "Saved {OUT}: {NOISOM} has no ISOM section; sections unchanged."},
        {RunRepair,
         {"{ORIG}", "{RESIZED}"},
         "Fixed {RESIZED}: ISOM section of {ORIG} put back, resized from 4 x 2 to 6 x 3 (128 "
         "bytes)."},
        {RunRepair,
         {"{ORIG}", "{RESIZED}", "{OUT}", "--fill"},
         "Fixed {OUT}: ISOM section of {ORIG} put back into the sections of {RESIZED}, filled (72 "
         "bytes)."},
        {RunRepair,
         {"{NOISOM}", "{RESIZED}", "{OUT}"},
         "Fixed {OUT}: {NOISOM} has no ISOM section to put back; that of {RESIZED} kept."},
    };
    for (const Case& c : cases) {
        const std::map<std::string, std::string> files = {
            {"MAP", File("map.chk", kMap)},
            {"ORIG", File("original.chk", kMap)},
            {"RESIZED", File("resized.chk", kResized)},
            {"NOISOM", File("noisom.chk", Section("DIM ", Dim(4, 2)) + Section("MTXM", "m"))},
            {"OUT", dir.file("out.chk")},
        };
        std::filesystem::remove(files.at("OUT"));
        Args args;
        for (const std::string& a : c.args) {
            const bool file = a.front() == '{';
            args.push_back(file ? files.at(a.substr(1, a.size() - 2)) : a);
        }
        std::string said = c.said;
        for (const auto& [name, path] : files) {
            const std::string token = "{" + name + "}";
            for (std::size_t at = said.find(token); at != std::string::npos;
                 at = said.find(token)) {
                said.replace(at, token.size(), "\"" + path + "\"");
            }
        }
        out.str("");
        ASSERT_EQ(Run(c.command, args), kExitOk) << c.said << ": " << err.str();
        EXPECT_EQ(out.str(), said + "\n");
    }
}

// Chunk data without "DIM " is no map: none of the edits touches it, whichever map it is.
TEST_F(EditCommandsTest, EditsRefuseChunkDataWithoutASize) {
    const std::string noDim = File("nodim.chk", Section("ISOM", "x"));
    const std::string map = File("map.chk", kMap);
    const std::string sentence =
        noDim + " is not a StarCraft scenario: it has no \"DIM \" section.";
    struct Case {
        int (*command)(CliContext&, const Args&, std::ostream&, std::ostream&);
        Args args;
    };
    // For repair the bad file is tried in both positions. --size and --fill are tried as well,
    // because neither a size from the command line nor a fill that needs no size may stand in for
    // the missing section.
    const Case cases[] = {
        {RunFill, {noDim}},
        {RunResize, {noDim, "--size", "2x2"}},
        {RunRepair, {noDim, map}},
        {RunRepair, {map, noDim}},
        {RunRepair, {map, noDim, "--size", "4x2"}},
        {RunRepair, {map, noDim, "--fill"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.command, c.args), kExitFileError) << c.args[0] << " " << c.args[1];
        EXPECT_NE(err.str().find(sentence), std::string::npos) << err.str();
        EXPECT_EQ(ReadFileBytes(noDim), Section("ISOM", "x"));
        EXPECT_EQ(ReadFileBytes(map), kMap);
    }
}

// A section that fits its layout neither before nor after the edit is said so, not reported
// as a plain success: a protected map's few bytes of ISOM.
TEST_F(EditCommandsTest, AnEditOfASectionThatFitsNoLayoutSaysSo) {
    const std::string map =
        File("protected.chk", Section("DIM ", Dim(4, 2)) + Section("ISOM", Numbered(40)) +
                                  Section("MTXM", Numbered(16)));
    ASSERT_EQ(Run(RunFill, {map, dir.file("out.chk")}), kExitOk) << err.str();
    EXPECT_EQ(out.str(), "Saved \"" + dir.file("out.chk") +
                             "\": ISOM section filled, but it fits no layout before or after "
                             "(protected or damaged): 40 bytes, 4 x 2 needs 72; then 40 bytes, "
                             "4 x 2 needs 72.\n");
    // A resize makes the whole layout of the new size, the entries the section lacked as fill.
    ASSERT_EQ(Run(RunResize, {map, dir.file("out.chk"), "--size", "2x2"}), kExitOk) << err.str();
    EXPECT_NE(out.str().find("ISOM section resized from 4 x 2 to 2 x 2 (48 bytes)"),
              std::string::npos)
        << out.str();
}

// An odd width grows by whole entries: a 5 x 2 map resized to 8 x 2 has rows of five entries,
// the old row's three then two of fill, with offsets or without.
TEST_F(EditCommandsTest, AnOddWidthResizesToTheWholeNewLayout) {
    const std::string isom = Numbered(3 * 8 * 3);
    const std::string map =
        File("odd.chk", Section("DIM ", Dim(5, 2)) + Section("ISOM", isom) + Section("MTXM", ""));
    std::string fill;
    for (int i = 0; i < 8; ++i) {
        fill += std::string("\x10\x00", 2);
    }
    std::string expected;
    for (int row = 0; row < 3; ++row) {
        expected += isom.substr(static_cast<std::size_t>(row) * 24, 24) + fill;
    }
    ASSERT_EQ(Run(RunResize, {map, dir.file("plain.chk"), "--size", "8x2"}), kExitOk) << err.str();
    EXPECT_EQ(IsomOf(ReadFileBytes(dir.file("plain.chk"))).bytes, expected);
    ASSERT_EQ(Run(RunResize, {map, dir.file("shifted.chk"), "--size", "8x2", "--read-from", "0,1"}),
              kExitOk)
        << err.str();
    const SectionRecord shifted = IsomOf(ReadFileBytes(dir.file("shifted.chk")));
    EXPECT_EQ(shifted.declaredSize, 120);
    EXPECT_EQ(shifted.bytes, expected.substr(40) + fill + fill + fill.substr(0, 8)); // row 2 is new
}

// --fill is the ticked check box: the section read from the original is filled, keeping its
// length, whatever size the other editor gave the map, with the four fill values.
TEST_F(EditCommandsTest, RepairFillFillsTheOriginalIsomInTheOtherEditorsSections) {
    const std::string original = File("original.chk", kMap);
    const std::string resized = File("resized.chk", kResized);
    ASSERT_EQ(Run(RunRepair, {original, resized, "--fill", "--tile", "2", "--tile-flags", "3",
                              "--border", "5", "--border-flags", "4"}),
              kExitOk)
        << err.str();
    // The section keeps the original's 72 bytes, although a 6 x 3 map would need 128: filling does
    // not resize.
    EXPECT_EQ(ReadFileBytes(resized),
              Replaced(kResized, RepeatFill(static_cast<std::int32_t>(kIsom.size()), "\x23\x45")));
    EXPECT_NE(out.str().find("filled"), std::string::npos) << out.str();
    EXPECT_EQ(ReadFileBytes(original), kMap);

    // No size is looked at: a resized map of any size is filled.
    const std::string other = File("other.chk", Section("DIM ", Dim(9, 9)) + Section("ISOM", "x"));
    ASSERT_EQ(Run(RunRepair, {original, other, "--fill"}), kExitOk) << err.str();
    // The single byte of ISOM is replaced by 72 bytes, the length again coming from the original
    // and not from the 9 x 9 map. No fill values were given, so the default pair is used; its
    // length of 2 is spelled out because the second byte is zero.
    EXPECT_EQ(ReadFileBytes(other),
              Section("DIM ", Dim(9, 9)) +
                  Section("ISOM", RepeatFill(static_cast<std::int32_t>(kIsom.size()),
                                             std::string("\x10\x00", 2))));
}

// --size is refused beside --fill even when it matches the file, --fill is a switch that takes no
// value, and the fill values keep their limit of 15.
TEST_F(EditCommandsTest, RepairFillRefusesASizeAndAValue) {
    const std::string original = File("original.chk", kMap);
    const std::string resized = File("resized.chk", kResized);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{original, resized, "--fill", "--size", "6x3"},
          std::vector<std::string>{original, resized, "--fill=1"},
          std::vector<std::string>{original, resized, "--fill", "--tile", "16"}}) {
        EXPECT_EQ(Run(RunRepair, args), kExitUsage) << args.back();
        EXPECT_FALSE(err.str().empty());
        // Checked in each pass because the runs share the file: a write by one of them would also
        // spoil the start of the next.
        EXPECT_EQ(ReadFileBytes(resized), kResized);
    }
}

} // namespace
} // namespace tessary::cli
