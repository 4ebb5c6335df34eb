/*
 * Checks which arguments make the program answer with help or its version instead of opening
 * files: the first such option wins, wherever it stands among the names, and a "--" ends the
 * search.
 */
#include "app/program_arguments.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

TEST(ProgramArguments, HelpAndVersionAreFoundBeforeTheFileNames) {
    struct Case {
        std::vector<std::string> args;
        EarlyAnswer expected;
    };
    const Case cases[] = {
        {{}, EarlyAnswer::None},
        {{"a.scm", "b.scx"}, EarlyAnswer::None},
        {{"--help"}, EarlyAnswer::Help},
        {{"-?"}, EarlyAnswer::Help},
        {{"a.scm", "-v"}, EarlyAnswer::Version},
        {{"--version", "--help"}, EarlyAnswer::Version},
        {{"--", "--help"}, EarlyAnswer::None}, // a file of that name
        {{"--helpful"}, EarlyAnswer::None},
    };
    // An option must match whole, so "--helpful" counts as a file name.
    for (const Case& c : cases) {
        EXPECT_EQ(FindEarlyAnswer(c.args), c.expected)
            << (c.args.empty() ? std::string("(none)") : c.args.back());
    }
}

} // namespace
} // namespace tessary
