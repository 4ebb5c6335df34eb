#include "platform/posix_process_environment.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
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

Status PosixProcessEnvironment::ChangeFolder(const std::string& folder) {
    if (folder.empty()) {
        return Status::Fail("no folder was given");
    }
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    return ec ? Status::Fail(ec.message()) : Status::Ok();
}

void PosixProcessEnvironment::ChangeDrive(char) {}

std::string PosixProcessEnvironment::WinePrefix() const {
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
        // Wine refuses a relative prefix, so no program of it runs from one.
        return prefix[0] == '/' ? std::string(prefix) : std::string();
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return home != nullptr && *home != '\0' ? (std::filesystem::path(home) / ".wine").string()
                                            : std::string();
}

} // namespace tessary
