// What scripts rely on: the help and the manual page name exactly the options the parser takes,
// and each exit status means one thing, whichever command gives it.

#include "cli/cli.h"
#include "cli/command_table.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace tessary::cli {
namespace {

std::set<std::string> OptionsNamedIn(const std::string& text) {
    std::set<std::string> names;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        names.insert(it->str());
    }
    return names;
}

// The help's synopsis, each usage joined onto one line with single spaces.
std::vector<std::string> HelpSynopsis(const std::string& help) {
    std::vector<std::string> lines;
    std::istringstream in(help);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Usage:");
    while (std::getline(in, line) && !line.empty()) {
        if (line.rfind("  tessary-cli ", 0) == 0) {
            lines.push_back(line.substr(2));
        } else {
            EXPECT_FALSE(lines.empty());
            lines.back() += " " + line.substr(line.find_first_not_of(' '));
        }
    }
    return lines;
}

// The SYNOPSIS of a manual page as the reader sees it: the font macros' words joined as they
// alternate, "\-" a dash, each ".br" ending one usage.
std::vector<std::string> ManSynopsis(const std::string& page) {
    std::vector<std::string> lines(1);
    std::istringstream in(page);
    std::string line;
    bool inSynopsis = false;
    while (std::getline(in, line)) {
        if (line.rfind(".SH", 0) == 0) {
            if (inSynopsis) {
                break;
            }
            inSynopsis = line == ".SH SYNOPSIS";
            continue;
        }
        if (!inSynopsis) {
            continue;
        }
        if (line == ".br") {
            lines.emplace_back();
            continue;
        }
        std::string words;
        const bool alternating = line.size() > 3 && line[0] == '.' && line[3] == ' ';
        std::size_t at = line[0] == '.' ? line.find(' ') : 0;
        // The words of a macro, a quoted one as it stands.
        while (at != std::string::npos && at < line.size()) {
            at = line.find_first_not_of(' ', at);
            if (at == std::string::npos) {
                break;
            }
            std::string word;
            std::size_t end;
            if (line[at] == '"') {
                end = line.find('"', at + 1);
                word = line.substr(at + 1, end - at - 1);
                ++end;
            } else {
                end = line.find(' ', at);
                word = line.substr(at, end == std::string::npos ? end : end - at);
            }
            words += (alternating || words.empty() ? "" : " ") + word;
            at = end;
        }
        lines.back() += " " + std::regex_replace(words, std::regex(R"(\\-)"), "-");
    }
    for (std::string& usage : lines) {
        usage = std::regex_replace(usage, std::regex(" +"), " ");
        usage = std::regex_replace(usage, std::regex("^ | $"), "");
    }
    return lines;
}

// A usage as one line of the synopsis: "tessary-cli " and its words, single-spaced.
std::string SynopsisLine(const std::string& usage) {
    const std::string line = std::regex_replace("tessary-cli " + usage, std::regex("\\s+"), " ");
    return std::regex_replace(line, std::regex(" $"), "");
}

std::vector<std::string> TableSynopsis() {
    std::vector<std::string> lines;
    for (const CommandEntry& command : Commands()) {
        lines.push_back(SynopsisLine(command.usage));
    }
    for (const std::string& usage : GeneralUsages()) {
        lines.push_back(SynopsisLine(usage));
    }
    return lines;
}

TEST(CommandLineContract, EachUsageNamesExactlyTheOptionsItsCommandTakes) {
    for (const CommandEntry& command : Commands()) {
        std::set<std::string> known;
        for (const OptionEntry& option : command.options) {
            EXPECT_TRUE(known.insert(option.name).second) << command.name << " " << option.name;
        }
        EXPECT_EQ(OptionsNamedIn(command.usage), known) << command.name;
        EXPECT_EQ(OptionsNamedIn(command.summary + command.usage).size(), known.size())
            << command.name << ": the summary names an option the command does not take";
    }
}

TEST(CommandLineContract, HelpAndManualPageGiveTheSameSynopsis) {
    std::ostringstream help;
    PrintHelp(help);
    EXPECT_EQ(HelpSynopsis(help.str()), TableSynopsis());
    const std::set<std::string> named = OptionsNamedIn(help.str());
    EXPECT_TRUE(named.count("--help") && named.count("--version"));

    std::ifstream page(std::string(TESSARY_TEST_SOURCE_DIR) + "/../resources/tessary-cli.1");
    ASSERT_TRUE(page) << "no manual page";
    std::ostringstream text;
    text << page.rdbuf();
    EXPECT_EQ(ManSynopsis(text.str()), TableSynopsis());
    for (const CommandEntry& command : Commands()) {
        const std::string roffName = std::regex_replace(command.name, std::regex("-"), "\\-");
        EXPECT_NE(text.str().find(".B " + roffName + "\n"), std::string::npos)
            << "the manual page describes no " << command.name;
    }
}

// The parser takes every option the help names, for each command.
TEST(CommandLineContract, EveryOptionTheHelpNamesIsTakenByItsCommand) {
    test::TempDir dir;
    const std::string missing = dir.file("missing.chk");
    for (const CommandEntry& command : Commands()) {
        for (const OptionEntry& option : command.options) {
            std::vector<std::string> args = {"tessary-cli", command.name, option.name};
            if (option.TakesValue()) {
                args.push_back(option.choices.empty() ? "1" : option.choices.front());
            }
            args.push_back(missing);
            std::vector<char*> argv;
            for (std::string& arg : args) {
                argv.push_back(arg.data());
            }
            std::ostringstream out, err;
            cli::Run(static_cast<int>(argv.size()), argv.data(), out, err);
            EXPECT_EQ(err.str().find("unknown option"), std::string::npos)
                << command.name << " " << option.name << ": " << err.str();
            EXPECT_EQ(err.str().find("takes no value"), std::string::npos) << err.str();
        }
    }
}

std::string FittingMap(int width, int height) {
    return test::DimSection(width, height) +
           test::Section("MTXM", std::string(static_cast<std::size_t>(width * height * 2), '\0')) +
           test::Section(
               "ISOM",
               std::string(static_cast<std::size_t>((width / 2 + 1) * 8 * (height + 1)), '\0'));
}

TEST(CommandLineContract, EachExitStatusMeansOneThingInEveryCommand) {
    test::TempDir dir;
    const std::string fits = dir.file("fits.chk");
    const std::string wide = dir.file("wide.chk"); // resized by another editor: 6 x 2
    const std::string misfit = dir.file("misfit.chk");
    const std::string noDim = dir.file("nodim.chk");
    const std::string missing = dir.file("missing.chk");
    const std::string out = dir.file("out.chk");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--help"}, kExitOk},
        {{"--version"}, kExitOk},
        {{}, kExitUsage},
        {{"explode"}, kExitUsage},

        {{"info", fits}, kExitOk},
        {{"info", "--json", fits, missing}, kExitFileError},
        {{"info"}, kExitUsage},
        {{"info", "--jobs", "0", fits}, kExitUsage},
        {{"info", "--help"}, kExitOk},

        {{"check", fits}, kExitOk},
        {{"check", fits, misfit}, kExitMisfit},
        {{"check", "--json", misfit}, kExitMisfit},
        {{"check", misfit, missing}, kExitFileError},
        {{"check", noDim}, kExitFileError},
        {{"check", "--bogus", fits}, kExitUsage},

        {{"save", fits, out}, kExitOk},
        {{"save", missing, out}, kExitFileError},
        {{"save", fits, dir.file("nowhere/out.chk")}, kExitFileError},
        {{"save", fits, out, "third"}, kExitUsage},

        {{"fill", fits, out, "--tile", "3"}, kExitOk},
        {{"fill", noDim, out}, kExitFileError},
        {{"fill", fits, "--tile", "16"}, kExitUsage},

        {{"resize", fits, out, "--size", "6x2"}, kExitOk},
        {{"resize", missing, "--size", "6x2"}, kExitFileError},
        {{"resize", fits, "--size", "257x2"}, kExitUsage},
        {{"resize", fits, "--size", "6x2", "--read-from", "5,0"}, kExitUsage},
        {{"resize", fits}, kExitUsage},

        {{"repair", fits, wide, out}, kExitOk},
        {{"repair", fits, missing, out}, kExitFileError},
        // A size the file does not have would give a section that fits neither: refused, not
        // a slip of the arguments.
        {{"repair", fits, wide, out, "--size", "4x2"}, kExitFileError},
        {{"repair", fits}, kExitUsage},

        {{"resize-map", fits, out, "--size", "8x4"}, kExitOk},
        {{"resize-map", missing, out, "--size", "8x4"}, kExitFileError},
        {{"resize-map", fits, out, "--size", "0x4"}, kExitUsage},
        {{"resize-map", fits, out, "--size", "8x4", "--offset", "1,0"}, kExitUsage},

        {{"preview", fits, dir.file("fits.png")}, kExitOk},
        {{"preview", missing, dir.file("missing.png")}, kExitFileError},
        {{"preview", fits, out}, kExitUsage}, // no picture's name
        {{"preview", fits, dir.file("p.png"), "--scale", "9"}, kExitUsage},
    };
    for (const Case& c : cases) {
        test::WriteFileBytes(fits, FittingMap(4, 2));
        test::WriteFileBytes(wide, FittingMap(6, 2));
        test::WriteFileBytes(misfit, test::DimSection(4, 2) +
                                         test::Section("MTXM", std::string(16, '\0')) +
                                         test::Section("ISOM", std::string(40, '\0')));
        test::WriteFileBytes(noDim, test::Section("MTXM", std::string(16, '\0')));
        const auto run = test::RunProgram("tessary-cli", c.args);
        std::string shown;
        for (const std::string& arg : c.args) {
            shown += " " + arg;
        }
        EXPECT_EQ(run.exitStatus, c.status) << shown << "\n" << run.err;
        if (c.status != kExitOk && c.status != kExitMisfit) {
            EXPECT_FALSE(run.err.empty()) << shown << ": a failure says why";
        }
    }
}

} // namespace
} // namespace tessary::cli
