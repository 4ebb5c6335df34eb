#pragma once

#include <string>

namespace tessary {

// The process's place in the file system: its own folder and its working folder.
class ProcessEnvironment {
public:
    virtual ~ProcessEnvironment() = default;
    // The folder that holds the running executable.
    virtual std::string ApplicationFolder() const = 0;
    virtual std::string WorkingFolder() const = 0;
    // Changes the working folder; false when it cannot be changed.
    virtual bool ChangeFolder(const std::string& folder) = 0;
    // Makes `drive` the current drive; does nothing where there are no drives.
    virtual void ChangeDrive(char drive) = 0;
};

} // namespace tessary
