#include "platform/posix_process_environment.h"

#include <filesystem>

namespace tessary {

std::string PosixProcessEnvironment::ApplicationFolder() const {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return WorkingFolder();
    }
    return exe.parent_path().string();
}

std::string PosixProcessEnvironment::WorkingFolder() const {
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

Status PosixProcessEnvironment::ChangeFolder(const std::string& folder) {
    if (folder.empty()) {
        return Status::Fail("no folder was given");
    }
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    return ec ? Status::Fail(ec.message()) : Status::Ok();
}

void PosixProcessEnvironment::ChangeDrive(char) {}

} // namespace tessary
