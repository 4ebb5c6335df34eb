#pragma once

#include "cli/cli_context.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Every command of tessary-cli and the options each takes. The parser, `--help` and the shell
// completion all read this one table, so an option added here is known to all three.
namespace tessary::cli {

struct OptionEntry {
    std::string name;                 // "--size"
    std::string value;                // what it takes ("WxH"); empty for a switch
    std::vector<std::string> choices; // the values it takes, when they are few and named

    bool TakesValue() const { return !value.empty(); }
};

struct CommandEntry {
    std::string name;
    std::string usage; // the synopsis after "tessary-cli ", wrapped with "\n      "
    std::string summary;
    std::vector<OptionEntry> options;
    int (*run)(CliContext&, const Args&, std::ostream&, std::ostream&);
};

const std::vector<CommandEntry>& Commands();
// The command of that name, or none.
const CommandEntry* FindCommand(std::string_view name);

// The synopsis lines (after "tessary-cli ") that no command's usage gives: the requests for
// help and for the version.
std::vector<std::string> GeneralUsages();

void PrintHelp(std::ostream& out);
void PrintCommandHelp(const CommandEntry& command, std::ostream& out);

} // namespace tessary::cli
