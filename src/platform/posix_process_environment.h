#pragma once

#include "interfaces/process_environment.h"

namespace tessary {

// The running process: the folder of its executable and its current directory. POSIX paths
// have no drives, so changing the drive does nothing.
class PosixProcessEnvironment : public ProcessEnvironment {
public:
    std::string ApplicationFolder() const override;
    std::string WorkingFolder() const override;
    Status ChangeFolder(const std::string& folder) override;
    void ChangeDrive(char drive) override;
    // $WINEPREFIX, else ~/.wine, as Wine itself chooses it.
    std::string WinePrefix() const override;
};

} // namespace tessary
