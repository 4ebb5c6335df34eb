// The order and the progress line of a batch, with the output of every map going straight out.

#include "cli/batch_run.h"
#include "cli/cli_context.h"
#include "platform/system_services.h"
#include "support/fake_archive_control.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tessary::cli {
namespace {

using namespace std::chrono_literals;

// What a terminal shows of `screen`: each line as it stands once carriage returns have let
// later text overwrite earlier text.
std::vector<std::string> ShownLines(const std::string& screen) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t column = 0;
    for (const char c : screen) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            column = 0;
        } else if (c == '\r') {
            column = 0;
        } else {
            if (column < line.size()) {
                line[column] = c;
            } else {
                line += c;
            }
            ++column;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    // Blanks look like nothing.
    for (std::string& shown : lines) {
        shown.erase(shown.find_last_not_of(' ') + 1);
    }
    return lines;
}

TEST(BatchRunTest, ReportsGoOutInOrderWithTheProgressLineOutOfTheirWay) {
    const auto fs = MakeSystemFileSystem();
    test::FakeArchiveControl mpq;
    CliContext context{*fs, mpq};
    context.errorOnTerminal = true;
    context.outputOnTerminal = true;
    // Standard output and standard error on one terminal.
    std::ostringstream screen;
    RunInOrder(
        context, 3, 2,
        [](std::size_t item, CliContext&) {
            if (item == 0) {
                std::this_thread::sleep_for(800ms); // long enough for the progress line
            }
        },
        [](std::size_t item, std::ostream& out, std::ostream& err) {
            out << "report " << item << "\n";
            if (item == 1) {
                err << "trouble " << item << "\n";
            }
        },
        screen, screen);
    const std::string shown = screen.str();
    EXPECT_NE(shown.find('\r'), std::string::npos) << "no progress line was drawn";
    std::vector<std::string> lines = ShownLines(shown);
    // What is left of the progress line at the end is blanked.
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"report 0", "report 1", "trouble 1", "report 2"}));
}

TEST(BatchRunTest, NothingButTheReportsWhereNobodyWatches) {
    const auto fs = MakeSystemFileSystem();
    test::FakeArchiveControl mpq;
    CliContext context{*fs, mpq};
    std::ostringstream out, err;
    RunInOrder(
        context, 40, 4,
        [](std::size_t item, CliContext&) {
            if (item % 7 == 0) {
                std::this_thread::sleep_for(20ms);
            }
        },
        [](std::size_t item, std::ostream& mapOut, std::ostream& mapErr) {
            mapOut << item << "\n";
            if (item % 5 == 0) {
                mapErr << "e" << item << "\n";
            }
        },
        out, err);
    std::string expectedOut, expectedErr;
    for (std::size_t i = 0; i < 40; ++i) {
        expectedOut += std::to_string(i) + "\n";
        if (i % 5 == 0) {
            expectedErr += "e" + std::to_string(i) + "\n";
        }
    }
    EXPECT_EQ(out.str(), expectedOut);
    EXPECT_EQ(err.str(), expectedErr);
}

} // namespace
} // namespace tessary::cli
