#include "app/program_arguments.h"

#include "tessary_version.h"

namespace tessary {

EarlyAnswer FindEarlyAnswer(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") {
            break; // file names from here on
        }
        if (argument == "--help" || argument == "-h" || argument == "-?") {
            return EarlyAnswer::Help;
        }
        if (argument == "--version" || argument == "-v") {
            return EarlyAnswer::Version;
        }
    }
    return EarlyAnswer::None;
}

std::string ProgramHelpText() {
    return "Usage: tessary [options] [MAP...]\n"
           "Rewrites the ISOM section of StarCraft scenarios (.scm, .scx, .chk).\n"
           "\n"
           "Options:\n"
           "  -h, --help     Displays help on commandline options.\n"
           "  -v, --version  Displays version information.\n"
           "\n"
           "Arguments:\n"
           "  [MAP...]       Scenario files to open, each in a map window.\n";
}

std::string ProgramVersionText() {
    return std::string(version::kProductName) + " " + version::kText + "\n";
}

} // namespace tessary
