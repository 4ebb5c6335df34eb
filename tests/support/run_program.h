#pragma once

#include <string>
#include <vector>

namespace tessary::test {

struct ProgramResult {
    int exitStatus = -1; // -1 when it ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs a program of the build (from the binaries folder) with the arguments, no shell.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);

} // namespace tessary::test
