#include "platform/program_starter_posix.h"

#include "platform/absolute_path.h"
#include "platform/child_process_posix.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tessary {
namespace {

std::string ErrorText(int error) {
    return std::strerror(error);
}

// A file the kernel can run itself: executable for us and an ELF binary or a "#!" script.
bool IsNativeExecutable(const std::string& path) {
    if (::access(path.c_str(), X_OK) != 0) {
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char magic[4] = {};
    ssize_t got = ::read(fd, magic, sizeof magic);
    ::close(fd);
    if (got >= 4 && std::memcmp(magic,
                                "\x7f"
                                "ELF",
                                4) == 0) {
        return true;
    }
    return got >= 2 && magic[0] == '#' && magic[1] == '!';
}

// The first executable "wine" in the PATH's folders; empty when there is none. Only absolute
// folders count: an empty or relative entry would name the working folder, and a file lying in
// a map folder must never be run.
std::string FindWine() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return {};
    }
    std::string entries = path;
    std::size_t start = 0;
    while (start <= entries.size()) {
        std::size_t end = entries.find(':', start);
        if (end == std::string::npos) {
            end = entries.size();
        }
        std::string folder = entries.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/') {
            std::string candidate = folder + (folder.back() == '/' ? "" : "/") + "wine";
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        start = end + 1;
    }
    return {};
}

// Waits for the child in the background so it never lingers as a zombie. Waiting for this one
// child only leaves every other child of the process (the archive helper) to its own waiter.
void ReapWhenDone(pid_t child) {
    try {
        std::thread([child] { ReapChild(child); }).detach();
    } catch (const std::system_error&) {
        // The editor runs all the same; only its exit status lingers until we end.
    }
}

Status Spawn(const std::string& program, const std::vector<std::string>& arguments) {
    ArgumentVector argv(program, arguments);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (int error = posix_spawn_file_actions_init(&actions); error != 0) {
        return Status::Fail(ErrorText(error));
    }
    if (int error = posix_spawnattr_init(&attributes); error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return Status::Fail(ErrorText(error));
    }

    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Our own open files (maps, the settings store) are none of the editor's business.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif

    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t defaultSignals;
    sigemptyset(&defaultSignals);
    // Signals we ignore would stay ignored in the editor; it starts with the defaults.
    for (int number : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2,
                       SIGTSTP, SIGTTIN, SIGTTOU}) {
        sigaddset(&defaultSignals, number);
    }
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &defaultSignals);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#else
    flags |= POSIX_SPAWN_SETPGROUP;
#endif
    posix_spawnattr_setflags(&attributes, flags);

    pid_t child = 0;
    int error = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.get(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return Status::Fail(ErrorText(error));
    }
    ReapWhenDone(child);
    return Status::Ok();
}

} // namespace

std::string WineDrivePath(const std::string& posixPath) {
    std::string path = "Z:" + posixPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

bool HasWindowsProgramEnding(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return ending == ".exe";
}

Status PosixProgramStarter::Start(const ProgramCommand& command) {
    struct stat info {};
    if (::stat(command.program.c_str(), &info) != 0) {
        return Status::Fail(ErrorText(errno));
    }
    if (!HasWindowsProgramEnding(command.program) || IsNativeExecutable(command.program)) {
        return Spawn(command.program, command.arguments);
    }
    std::string wine = FindWine();
    if (wine.empty()) {
        return Status::Fail("it is a Windows program and no \"wine\" was found on the PATH to "
                            "run it");
    }
    std::vector<std::string> wineArguments{WineDrivePath(AbsolutePath(command.program))};
    for (const std::string& argument : command.arguments) {
        wineArguments.push_back(WineDrivePath(AbsolutePath(argument)));
    }
    return Spawn(wine, wineArguments);
}

} // namespace tessary
