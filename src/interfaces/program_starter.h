#pragma once

#include "interfaces/status.h"

#include <string>
#include <vector>

namespace tessary {

// A program to start and what it receives.
struct ProgramCommand {
    // The file to start. Only this names the program, so a blank inside it never makes the
    // platform start a program found at a shorter part of the path.
    std::string program;
    // Where the platform passes separate arguments, each one reaches the program as one
    // argument, blanks, quotes and shell characters intact; no shell is involved.
    std::vector<std::string> arguments;
    // Where the platform passes one command line instead, this one, unchanged.
    std::string commandLine;
};

// Starts other programs. The program runs on its own: nobody waits for it or watches it, and
// it outlives the process that started it.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // Fails with the system's reason when the program cannot be started.
    virtual Status Start(const ProgramCommand& command) = 0;
};

} // namespace tessary
