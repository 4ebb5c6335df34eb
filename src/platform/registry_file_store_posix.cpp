#include "platform/registry_file_store.h"

#include "platform/posix_file_system.h"
#include "settings/regedit_text.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessary {

namespace {

// A settings file is a few hundred bytes; anything this large is not one, and is left alone.
constexpr off_t kLargestStore = 16 * 1024 * 1024;
// How long a change waits for another copy of the program to finish its own.
constexpr auto kLockPatience = std::chrono::seconds(10);

enum class StoreState { Missing, Parsed, Damaged, Unreadable };

struct StoreSnapshot {
    StoreState state = StoreState::Missing;
    std::string bytes;
    RegDocument document;
    std::string problem;
};

bool ReadWhole(int fd, std::string& bytes) {
    char buffer[8192];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

StoreSnapshot ReadStore(const std::string& path) {
    StoreSnapshot snapshot;
    if (path.empty()) {
        return snapshot;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        snapshot.state =
            errno == ENOENT || errno == ENOTDIR ? StoreState::Missing : StoreState::Unreadable;
        return snapshot;
    }
    struct stat st {};
    const bool readable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                          st.st_size <= kLargestStore && ReadWhole(fd, snapshot.bytes);
    ::close(fd);
    if (!readable) {
        snapshot.state = StoreState::Unreadable;
        snapshot.bytes.clear();
        return snapshot;
    }
    snapshot.state = ParseRegeditText(snapshot.bytes, snapshot.document, snapshot.problem)
                         ? StoreState::Parsed
                         : StoreState::Damaged;
    return snapshot;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces `path` with `bytes` so that the file is at every moment either wholly the old one
// or wholly the new one.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    PosixFileSystem().SyncFolder(std::filesystem::path(path).parent_path().string());
    return true;
}

// Creates the missing folders above the file, for the owner alone.
bool MakeFolderFor(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        return true;
    }
    std::filesystem::path partial;
    for (const auto& level : folder) {
        partial /= level;
        struct stat st {};
        if (::stat(partial.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                return false;
            }
            continue;
        }
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return true;
}

// An exclusive lock on "<file>.lock", released when the object goes. The lock file stays:
// removing it would let two copies lock two different files.
class StoreLock {
public:
    explicit StoreLock(const std::string& path) {
        fd_ = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= deadline) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        held_ = true;
    }
    ~StoreLock() {
        if (fd_ >= 0) {
            ::close(fd_); // releases the lock
        }
    }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Re-reads the store under the lock, lets `change` edit it (false: the change cannot be made)
// and writes it back when its text differs. False when the change was not stored.
bool UpdateStore(const std::string& configuredPath,
                 const std::function<bool(RegDocument&)>& change) {
    if (configuredPath.empty()) {
        return false;
    }
    // A store kept elsewhere through a symbolic link is replaced where it lies; the link stays.
    const std::string path = PosixFileSystem().ResolveLinks(configuredPath);
    if (!MakeFolderFor(path)) {
        return false;
    }
    const StoreLock lock(path);
    if (!lock.held()) {
        return false;
    }
    StoreSnapshot snapshot = ReadStore(path);
    if (snapshot.state == StoreState::Unreadable) {
        return false; // what it holds is unknown, so it must not be replaced
    }
    if (!change(snapshot.document)) {
        return false;
    }
    const std::string text = FormatRegeditText(snapshot.document);
    if (snapshot.state == StoreState::Parsed && text == snapshot.bytes) {
        return true;
    }
    if (snapshot.state != StoreState::Parsed && snapshot.document.keys.empty()) {
        return true;
    }
    if (snapshot.state == StoreState::Damaged) {
        const std::string kept = path + ".bad";
        if (!ReplaceFile(kept, snapshot.bytes)) {
            return false;
        }
        std::fprintf(stderr,
                     "Tessary: the settings file \"%s\" could not be read (%s); it was kept as "
                     "\"%s\" and a new settings file was started.\n",
                     path.c_str(), snapshot.problem.c_str(), kept.c_str());
    }
    return ReplaceFile(path, text);
}

std::string AbsolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

} // namespace

RegistryFileStore::RegistryFileStore(const std::string& path) : path_(AbsolutePath(path)) {}

RegHandle RegistryFileStore::Remember(RegRoot root, const std::string& path, std::uint32_t access) {
    const RegHandle handle = nextHandle_++;
    opened_.emplace(handle, OpenedKey{root, path, access});
    return handle;
}

RegHandle RegistryFileStore::OpenKey(RegRoot root, const std::string& subKey,
                                     std::uint32_t access) {
    if (!ReadStore(path_).document.HasKey(root, subKey)) {
        return 0;
    }
    return Remember(root, subKey, access);
}

RegHandle RegistryFileStore::CreateKey(RegRoot root, const std::string& subKey,
                                       std::uint32_t access) {
    std::vector<std::string> levels;
    if (root == RegRoot::None || !SplitKeyPath(subKey, levels)) {
        return 0;
    }
    const bool exists = ReadStore(path_).document.HasKey(root, subKey);
    if (!exists && !UpdateStore(path_, [&](RegDocument& document) {
            document.AddKey(root, subKey);
            return document.HasKey(root, subKey);
        })) {
        return 0;
    }
    return Remember(root, subKey, access);
}

bool RegistryFileStore::QueryValue(RegHandle key, const std::string& name, std::uint32_t& type,
                                   std::string* data, std::uint32_t& size) {
    const std::uint32_t room = size;
    type = 0;
    size = 0;
    const auto opened = opened_.find(key);
    if (opened == opened_.end() || (opened->second.access & KeyQueryValue) == 0) {
        return false;
    }
    const StoreSnapshot snapshot = ReadStore(path_);
    const RegStoredValue* value =
        snapshot.document.FindValue(opened->second.root, opened->second.path, name);
    if (value == nullptr || (data != nullptr && value->data.size() > room)) {
        return false;
    }
    type = value->type;
    size = static_cast<std::uint32_t>(value->data.size());
    if (data != nullptr) {
        *data = value->data;
    }
    return true;
}

bool RegistryFileStore::SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                                 const std::string& data) {
    const auto opened = opened_.find(key);
    if (opened == opened_.end() || (opened->second.access & KeySetValue) == 0) {
        return false;
    }
    const OpenedKey target = opened->second;
    return UpdateStore(path_, [&](RegDocument& document) {
        return document.SetValue(target.root, target.path, name, type, data);
    });
}

void RegistryFileStore::CloseKey(RegHandle key) {
    opened_.erase(key);
}

} // namespace tessary
