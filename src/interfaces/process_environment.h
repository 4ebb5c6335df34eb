#pragma once

#include "interfaces/status.h"

#include <string>

namespace tessary {

// The process's place in the file system: its own folder and its working folder.
class ProcessEnvironment {
public:
    virtual ~ProcessEnvironment() = default;
    // The folder that holds the running executable.
    virtual std::string ApplicationFolder() const = 0;
    virtual std::string WorkingFolder() const = 0;
    // Changes the working folder; a failure carries the system's reason.
    virtual Status ChangeFolder(const std::string& folder) = 0;
    // Makes `drive` the current drive; does nothing where there are no drives.
    virtual void ChangeDrive(char drive) = 0;
    // The folder of the Wine prefix that runs this user's Windows programs, where Windows
    // programs run through Wine; empty where there is none to look in (on Windows itself).
    virtual std::string WinePrefix() const { return {}; }
};

} // namespace tessary
