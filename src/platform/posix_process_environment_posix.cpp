#include "platform/posix_process_environment.h"

#include <filesystem>
#include <unistd.h>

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

bool PosixProcessEnvironment::ChangeFolder(const std::string& folder) {
    return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

void PosixProcessEnvironment::ChangeDrive(char) {}

} // namespace tessary
