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

// AddressSanitizer reserves far more address space than any limit here leaves.
#if !defined(__SANITIZE_ADDRESS__)
TEST(CliTest, RunningOutOfMemoryExitsWithTwoAndASentence) {
    test::TempDir dir;
    // 8 million empty sections in 64 MiB, under a limit that cannot hold them and their list.
    const std::string huge = dir.file("huge.chk");
    std::string empty("EMPT\0\0\0\0", 8), bytes;
    bytes.reserve(std::size_t{64} << 20);
    while (bytes.size() < (std::size_t{64} << 20)) {
        bytes += empty;
    }
    test::WriteFileBytes(huge, bytes);
    bytes = std::string();
    test::ProgramSetting setting;
    setting.addressSpaceBytes = std::uint64_t{96} << 20;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", huge},
          {"save", huge, dir.file("out.chk")},
          {"fill", huge, dir.file("out.chk"), "--tile", "2"}}) {
        const auto run = RunProgram("tessary-cli", args, setting);
        EXPECT_EQ(run.exitStatus, 2) << args[0] << ": " << run.err;
        EXPECT_NE(run.err.find("not enough memory"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(dir.path().string()), std::string::npos) << "names the file";
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.chk"))) << args[0];
        EXPECT_EQ(std::filesystem::file_size(huge), std::uintmax_t{64} << 20);
    }
}
#endif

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
