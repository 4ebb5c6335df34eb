#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tessary {
namespace {

using test::RunProgram;

std::string FirstMap(const std::string& name) {
    const std::string dir = test::MapsDir();
    return dir.empty() ? std::string() : dir + "/" + name;
}

TEST(CliTest, HelpVersionAndUsageErrors) {
    const auto help = RunProgram("tessary-cli", {"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* command : {"info", "save", "fill", "resize", "repair"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(RunProgram("tessary-cli", {"--version"}).out, "tessary-cli 1.0.0\n");
    EXPECT_EQ(RunProgram("tessary-cli", {}).exitStatus, 1);
    const auto unknown = RunProgram("tessary-cli", {"explode"});
    EXPECT_EQ(unknown.exitStatus, 1);
    EXPECT_NE(unknown.err.find("explode"), std::string::npos);
    EXPECT_EQ(RunProgram("tessary-cli", {"save"}).exitStatus, 1);
    EXPECT_EQ(RunProgram("tessary-cli", {"info", "--bogus", "x"}).exitStatus, 1);
}

TEST(CliTest, InfoDescribesARealMap) {
    const std::string map = FirstMap("(2)Benzene.scx");
    if (map.empty()) {
        GTEST_SKIP() << "no real maps here";
    }
    const auto text = RunProgram("tessary-cli", {"info", map});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_NE(text.out.find("MPQ archive (header at offset 0)"), std::string::npos);
    EXPECT_NE(text.out.find("182284 bytes in 38 sections"), std::string::npos);
    EXPECT_NE(text.out.find("128 x 112"), std::string::npos);
    EXPECT_NE(text.out.find("ISOM: 58760 bytes"), std::string::npos) << text.out;
    const auto json = RunProgram("tessary-cli", {"info", "--json", map});
    ASSERT_EQ(json.exitStatus, 0);
    EXPECT_NE(json.out.find("\"chunkLength\": 182284"), std::string::npos);
    EXPECT_NE(json.out.find("\"isomLayoutLength\": 58760"), std::string::npos);
}

// The chunk length is what was read; a trailing fragment shorter than a section header is
// written back as a whole header, which only the joined length shows.
TEST(CliTest, InfoGivesTheBytesReadAsTheChunkLength) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
        const char* json;
    };
    const std::string dim("DIM \x04\0\0\0\x40\0\x40\0", 12);
    const Case cases[] = {
        {"two.chk", "ab", "chunk data: 2 bytes in 1 sections (joined length 8 bytes)",
         "\"chunkLength\": 2, \"joinedLength\": 8"},
        {"whole.chk", dim, "chunk data: 12 bytes in 1 sections\n",
         "\"chunkLength\": 12, \"joinedLength\": 12"},
        {"tail.chk", dim + "ISO", "chunk data: 15 bytes in 2 sections (joined length 20 bytes)",
         "\"chunkLength\": 15, \"joinedLength\": 20"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        test::WriteFileBytes(dir.file(c.name), c.bytes);
        const auto text = RunProgram("tessary-cli", {"info", dir.file(c.name)});
        ASSERT_EQ(text.exitStatus, 0) << c.name << text.err;
        EXPECT_NE(text.out.find(c.text), std::string::npos) << c.name << "\n" << text.out;
        const auto json = RunProgram("tessary-cli", {"info", "--json", dir.file(c.name)});
        ASSERT_EQ(json.exitStatus, 0) << c.name;
        EXPECT_NE(json.out.find(c.json), std::string::npos) << c.name << "\n" << json.out;
    }
}

TEST(CliTest, FilesThatCannotBeReadOrWrittenExitWithTwo) {
    test::TempDir dir;
    const auto missing = RunProgram("tessary-cli", {"info", dir.file("missing.scx")});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("missing.scx"), std::string::npos);

    test::WriteFileBytes(dir.file("a.chk"), std::string("DIM \x04\0\0\0\x40\0\x40\0", 12));
    const auto badTarget =
        RunProgram("tessary-cli", {"save", dir.file("a.chk"), dir.file("nowhere/b.scx")});
    EXPECT_EQ(badTarget.exitStatus, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere")));
}

TEST(CliTest, SaveConvertsByTheTargetsEnding) {
    const std::string map = FirstMap("resources.scm");
    if (map.empty()) {
        GTEST_SKIP() << "no real maps here";
    }
    test::TempDir dir;
    ASSERT_EQ(RunProgram("tessary-cli", {"save", map, dir.file("r.chk")}).exitStatus, 0);
    ASSERT_EQ(RunProgram("tessary-cli", {"save", dir.file("r.chk"), dir.file("r.scx")}).exitStatus,
              0);
    ASSERT_EQ(RunProgram("tessary-cli", {"save", dir.file("r.scx"), dir.file("s.chk")}).exitStatus,
              0);
    EXPECT_EQ(test::ReadFileBytes(dir.file("r.chk")).size(), 78086u);
    EXPECT_EQ(test::ReadFileBytes(dir.file("r.chk")), test::ReadFileBytes(dir.file("s.chk")));
    // Saved in place: still an archive with the same chunk data.
    ASSERT_EQ(RunProgram("tessary-cli", {"save", dir.file("r.scx")}).exitStatus, 0);
    ASSERT_EQ(RunProgram("tessary-cli", {"save", dir.file("r.scx"), dir.file("t.chk")}).exitStatus,
              0);
    EXPECT_EQ(test::ReadFileBytes(dir.file("t.chk")), test::ReadFileBytes(dir.file("r.chk")));
}

} // namespace
} // namespace tessary
