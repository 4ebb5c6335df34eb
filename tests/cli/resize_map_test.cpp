#include "cli/resize_map_command.h"

#include "cli/cli.h"
#include "kit/real_maps_required.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "map_check/map_fit.h"
#include "map_document/map_document.h"
#include "map_resize/map_resize.h"
#include "platform/process/archive_control_process.h"
#include "platform/system_services.h"
#include "scenario/scenario_io.h"
#include "support/fake_archive_control.h"
#include "support/run_cli.h"
#include "text/printable_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace tessary::cli {
namespace {

using test::DimSection;
using test::Numbered;
using test::ReadFileBytes;
using test::Section;
using test::U16;
using test::WriteFileBytes;

std::string Unit(std::uint32_t x, std::uint32_t y, std::uint32_t type, std::uint32_t owner) {
    return std::string(4, '\x01') + U16(x) + U16(y) + U16(type) + std::string(6, '\0') +
           std::string(1, static_cast<char>(owner)) + std::string(19, '\0');
}

// An 8 x 4 map with terrain, tiles, two units (one a start location of player 2 near the
// right edge) and a doodad.
const std::string kMap = Section("VER ", U16(205)) + DimSection(8, 4) +
                         Section("ISOM", Numbered(5 * 8 * 5)) +
                         Section("MTXM", Numbered(8 * 4 * 2)) +
                         Section("UNIT", Unit(16, 16, 1, 0) + Unit(240, 100, 214, 1)) +
                         Section("DD2 ", U16(1) + U16(200) + U16(20) + U16(0));

// What the core makes of the same map and request, for comparing bytes.
std::string Expected(const std::string& chunk, const MapResizeRequest& request) {
    SectionList sects;
    sects.SplitSects(chunk);
    ResizedSections planned;
    EXPECT_FALSE(PlanMapResize(sects, request, "map", planned).has_value());
    ApplyMapResize(sects, planned);
    return sects.JoinSects();
}

class ResizeMapTest : public ::testing::Test {
protected:
    int Run(const Args& args) { return test::RunCli(RunResizeMap, fs, mpq, args, out, err); }

    std::string File(const std::string& name, const std::string& bytes) {
        WriteFileBytes(dir.file(name), bytes);
        return dir.file(name);
    }

    test::TempDir dir;
    SystemFileSystem fs;
    test::FakeArchiveControl mpq;
    std::ostringstream out, err;
};

TEST_F(ResizeMapTest, ResizesEverySectionAndSaysWhatWasKeptAndRemoved) {
    const std::string map = File("map.chk", kMap);
    ASSERT_EQ(Run({map, "--size", "6x4", "--new-tile", "300", "--tile", "2"}), kExitOk)
        << err.str();
    MapResizeRequest request;
    request.size = {6, 4};
    request.newTile = 300;
    request.fill.tile = 2;
    EXPECT_EQ(ReadFileBytes(map), Expected(kMap, request));
    // The first line is the window's status line, the file quoted.
    EXPECT_EQ(out.str(),
              "Resized \"" + map +
                  "\" to 6 x 4 (was 8 x 4); removed 1 unit, including the only start location "
                  "(player 2), and 1 doodad.\n"
                  "  New size: 6 x 4 (was 8 x 4), offset 0,0.\n"
                  "  Units: 1 kept, 1 removed, among them the only start location (player 2).\n"
                  "  Sprites: 0 kept, 0 removed.\n"
                  "  Doodads: 0 kept, 1 removed.\n"
                  "  Locations: 0 moved, 0 cut.\n");

    // Saved elsewhere, the sentence names both files; a file that already holds the result is
    // not written, and the sentence says so.
    out.str("");
    ASSERT_EQ(Run({map, dir.file("out.chk"), "--size", "8x4"}), kExitOk) << err.str();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "Resized \"" + map + "\" to 8 x 4 (was 6 x 4) and saved it as \"" +
                  dir.file("out.chk") + "\".");
    out.str("");
    const std::string resized = ReadFileBytes(map);
    ASSERT_EQ(Run({map, "--size", "6x4"}), kExitOk) << err.str();
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "Nothing written: \"" + map + "\" already holds exactly this map.");
    EXPECT_EQ(ReadFileBytes(map), resized);
}

TEST_F(ResizeMapTest, AnAnchorOrAnOffsetPlacesTheOldMap) {
    const std::string map = File("map.chk", kMap);
    const struct {
        Args options;
        TileOffset offset;
        MapSize size = {12, 8};
    } cases[] = {
        {{"--anchor", "centre"}, {2, 1}},       // ideal 2, 2: 1 + 2 is odd; 2, 1 comes first
        {{"--anchor", "bottom-right"}, {4, 4}}, // ideal 4, 4
        {{"--anchor", "bottom-left"}, {0, 4}},  // ideal 0, 4
        {{"--anchor=top"}, {2, 1}},             // ideal 2, 0: 2, -1 would cut a row off
        {{"--offset", "-2,1"}, {-2, 1}},
        {{}, {0, 0}},
        // ideal 7, 0; the nearer 8, 0 would push the last column out of the new map
        {{"--anchor", "right"}, {4, 0}, {15, 4}},
    };
    for (const auto& c : cases) {
        Args args = {map, dir.file("out.chk"), "--size",
                     std::to_string(c.size.width) + "x" + std::to_string(c.size.height)};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(Run(args), kExitOk) << err.str();
        MapResizeRequest request;
        request.size = c.size;
        request.offset = c.offset;
        request.fill.tile = 1;
        EXPECT_EQ(ReadFileBytes(dir.file("out.chk")), Expected(kMap, request))
            << (c.options.empty() ? "default" : c.options.back());
    }
    EXPECT_EQ(ReadFileBytes(map), kMap);
}

TEST_F(ResizeMapTest, JsonAndDryRunReportTheSameWithoutWriting) {
    const std::string map = File("map.chk", kMap);
    ASSERT_EQ(
        Run({map, dir.file("out.chk"), "--size", "4x4", "--offset", "-4,0", "--json", "--dry-run"}),
        kExitOk)
        << err.str();
    nlohmann::json expected = nlohmann::json::parse(R"({
        "dryRun": true, "width": 4, "height": 4, "oldWidth": 8, "oldHeight": 4,
        "offset": [-4, 0], "units": {"kept": 1, "removed": 1}, "removedStartLocations": [],
        "sprites": {"kept": 0, "removed": 0}, "doodads": {"kept": 1, "removed": 0},
        "locations": {"moved": 0, "cut": 0}, "isom": true})");
    expected["path"] = map;
    expected["target"] = dir.file("out.chk");
    const std::string report = out.str();
    EXPECT_EQ(nlohmann::json::parse(report), expected);
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << "one line";
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.chk")));
    EXPECT_EQ(ReadFileBytes(map), kMap);

    ASSERT_EQ(Run({map, "--size", "4x4", "--dry-run"}), kExitOk);
    EXPECT_EQ(out.str().rfind("Would resize \"" + map + "\" (nothing was written).\n", 0), 0u)
        << out.str();
    EXPECT_EQ(ReadFileBytes(map), kMap);
}

TEST_F(ResizeMapTest, RefusalsSayWhyAndLeaveTheFileAsItWas) {
    const std::string map = File("map.chk", kMap);
    const std::string stacked =
        File("protected.chk",
             DimSection(8, 4) + Section("MTXM", Numbered(64)) + Section("MTXM", Numbered(64)));
    const std::string noDim = File("nodim.chk", Section("MTXM", Numbered(64)));
    const struct {
        Args args;
        int exit;
        std::string phrase;
    } cases[] = {
        {{map}, kExitUsage, "give the new size with --size"},
        {{map, "--size", "0x64"}, kExitUsage, "each a whole number from 1 to 256"},
        {{map, "--size", "257x64"}, kExitUsage, "each a whole number from 1 to 256"},
        {{map, "--size", "64"}, kExitUsage, "--size must be WIDTHxHEIGHT"},
        {{map, "--size", "8x4", "--offset", "1,1"},
         kExitUsage,
         "by whole diamonds: the X offset is a multiple of 4 when the Y offset is even, and 2 "
         "more than one when it is odd; the nearest allowed offset is 2,1."},
        {{map, "--size", "8x4", "--offset", "x,1"}, kExitUsage, "--offset must be DX,DY"},
        {{map, "--size", "8x4", "--offset", "99999,0"}, kExitUsage, "--offset must be DX,DY"},
        {{map, "--size", "8x4", "--offset", "8,0"}, kExitFileError, "nothing of the old map"},
        {{map, "--size", "8x4", "--anchor", "middle"}, kExitUsage, "--anchor must be"},
        {{map, "--size", "8x4", "--anchor", "top", "--offset", "0,0"},
         kExitUsage,
         "either --anchor or --offset"},
        {{map, "--size", "8x4", "--new-tile", "65536"}, kExitUsage, "from 0 to 65535"},
        {{map, "--size", "8x4", "--tile", "16"}, kExitUsage, "from 0 to 15"},
        {{map, "--size", "8x4", "--frobnicate"}, kExitUsage, "unknown option"},
        {{map, "a", "b", "--size", "8x4"}, kExitUsage, "give one scenario file"},
        {{stacked, "--size", "8x4"}, kExitFileError, "Tessary does not resize protected maps"},
        {{stacked, "--size", "8x4", "--offset", "0,0"}, kExitFileError, "protected maps"},
        {{noDim, "--size", "8x4"}, kExitFileError, "no \"DIM \" section"},
        {{dir.file("missing.chk"), "--size", "8x4"}, kExitFileError, "missing.chk"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.args), c.exit) << c.phrase;
        EXPECT_NE(err.str().find(c.phrase), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "");
    }
    EXPECT_EQ(ReadFileBytes(map), kMap);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              3); // nothing written beside the three maps
}

TEST_F(ResizeMapTest, TheCommandIsListedAndRunsFromTheCommandLine) {
    const std::string map = File("map.chk", kMap);
    std::ostringstream help, ignored;
    const char* helpArgs[] = {"tessary-cli", "--help"};
    ASSERT_EQ(tessary::cli::Run(2, const_cast<char**>(helpArgs), help, ignored), kExitOk);
    EXPECT_NE(help.str().find("resize-map MAP [OUT] --size WxH"), std::string::npos);
}

// The real maps, on copies: those with one section of each kind resize and then fit; the
// protected ones are refused with the reason.
TEST(ResizeMapRealMaps, SingleSectionMapsFitAfterwardsAndProtectedOnesAreRefused) {
    TESSARY_NEEDS_REAL_MAPS(!test::RealMaps().empty());
    test::TempDir dir;
    SystemFileSystem fs;
    ProcessArchiveControl mpq{ProcessArchiveControl::ArchiveHelperPath(TESSARY_BIN_DIR)};
    CliContext context{fs, mpq};
    int resized = 0, refused = 0;
    for (const std::string& original : test::RealMaps()) {
        const std::string name = std::filesystem::path(original).filename().string();
        const std::string copy = dir.file(name);
        test::CopyWritable(original, copy);
        std::int32_t mtxmCount = 0;
        {
            SectionList sects;
            ASSERT_TRUE(ReadSects(fs, mpq, copy, sects).status.ok()) << name;
            for (std::size_t i = 0; i < sects.Count(); ++i) {
                mtxmCount += sects.At(i).name == "MTXM" ? 1 : 0;
            }
        }
        std::ostringstream out, err;
        const int exit =
            RunResizeMap(context, {copy, "--size", "192x192", "--anchor", "centre"}, out, err);
        if (mtxmCount > 1) {
            EXPECT_EQ(exit, kExitFileError) << name;
            EXPECT_NE(err.str().find("does not resize protected maps"), std::string::npos)
                << name << ": " << err.str();
            EXPECT_EQ(ReadFileBytes(copy), ReadFileBytes(original)) << name;
            ++refused;
            continue;
        }
        ASSERT_EQ(exit, kExitOk) << name << ": " << err.str();
        MapDocument doc(fs, mpq, copy);
        ASSERT_TRUE(doc.LoadMap().ok()) << name;
        const MapFit fit = FitOf(doc);
        EXPECT_EQ(fit.width, 192u) << name;
        EXPECT_TRUE(fit.mtxm.Fits()) << name;
        EXPECT_TRUE(!fit.isom.present || fit.Fits()) << name << ": " << fit.Verdict();
        ++resized;
    }
    EXPECT_GT(resized, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace tessary::cli
