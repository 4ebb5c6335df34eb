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
};

} // namespace tessary
