#pragma once

#include "interfaces/process_environment.h"

#include <string>
#include <vector>

namespace tessary::test {

// A process environment that only records: the folders and drives asked for, in order, as
// "folder X" and "drive C". An empty folder cannot be changed to.
class FakeEnvironment : public ProcessEnvironment {
public:
    std::string applicationFolder = "/opt/tessary";
    std::string workingFolder = "/opt/tessary";
    std::string winePrefix; // none unless a test makes one
    std::vector<std::string> changes;

    std::string ApplicationFolder() const override { return applicationFolder; }
    std::string WorkingFolder() const override { return workingFolder; }
    Status ChangeFolder(const std::string& folder) override {
        changes.push_back("folder " + folder);
        if (folder.empty()) {
            return Status::Fail("no folder was given");
        }
        workingFolder = folder;
        return Status::Ok();
    }
    void ChangeDrive(char drive) override { changes.push_back(std::string("drive ") + drive); }
    std::string WinePrefix() const override { return winePrefix; }
};

} // namespace tessary::test
