#include "support/environment_variable.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tessary {
namespace {

// Both programs answer --version and --help without opening a window.
TEST(ProgramOptions, VersionAndHelp) {
    if (!std::filesystem::exists(std::string(TESSARY_BIN_DIR) + "/tessary")) {
        GTEST_SKIP() << "this build has no desktop program";
    }
    test::SetEnvironmentVariableTo("QT_QPA_PLATFORM", "offscreen");
    const auto guiVersion = test::RunProgram("tessary", {"--version"});
    EXPECT_EQ(guiVersion.exitStatus, 0);
    EXPECT_NE(guiVersion.out.find("1.0.0"), std::string::npos) << guiVersion.out;
    const auto guiHelp = test::RunProgram("tessary", {"--help"});
    EXPECT_EQ(guiHelp.exitStatus, 0);
    EXPECT_NE(guiHelp.out.find("MAP"), std::string::npos) << guiHelp.out;
    const auto cliHelp = test::RunProgram("tessary-cli", {"resize", "--help"});
    EXPECT_EQ(cliHelp.exitStatus, 0);
    EXPECT_NE(cliHelp.out.find("--size"), std::string::npos);
}

} // namespace
} // namespace tessary
