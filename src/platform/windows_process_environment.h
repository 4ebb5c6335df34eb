#pragma once

#include "interfaces/process_environment.h"

namespace tessary {

// The running process on Windows: the folder of its executable, its current directory and
// its current drive, through the wide calls.
class WindowsProcessEnvironment : public ProcessEnvironment {
public:
    std::string ApplicationFolder() const override;
    std::string WorkingFolder() const override;
    Status ChangeFolder(const std::string& folder) override;
    void ChangeDrive(char drive) override;
};

} // namespace tessary
