#include "support/environment_variable.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// Without any display the desktop program still answers both, before its windows would need
// one.
TEST(ProgramOptions, DesktopProgramAnswersWithoutADisplay) {
    if (!std::filesystem::exists(std::string(TESSARY_BIN_DIR) + "/tessary")) {
        GTEST_SKIP() << "this build has no desktop program";
    }
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<SavedVariable> saved;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        test::RemoveEnvironmentVariable(name);
    }
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"--version"}, "Tessary 1.0.0\n"},
        {{"-v"}, "Tessary 1.0.0\n"},
        {{"--help"}, "[MAP...]"},
        {{"-h"}, "--version"},
        {{"a.scm", "--help"}, "Usage: tessary"},
    };
    for (const Case& c : cases) {
        const auto result = test::RunProgram("tessary", c.args);
        EXPECT_EQ(result.exitStatus, 0) << c.args.back() << " signal " << result.signal;
        EXPECT_NE(result.out.find(c.expected), std::string::npos) << result.out;
    }
    for (const SavedVariable& variable : saved) {
        if (variable.value) {
            test::SetEnvironmentVariableTo(variable.name, *variable.value);
        }
    }
}

} // namespace
} // namespace tessary
