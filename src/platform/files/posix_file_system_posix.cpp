#include "platform/files/posix_file_system.h"

#include "interfaces/path_text.h"
#include "platform/files/live_temporaries.h"
#include "platform/files/lock_within_posix.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary {

namespace {

Status FromErrno(int error) {
    return Status::Fail(std::strerror(error));
}

// How long a save waits for another save into the same folder to finish. Longer than one run
// of the archive helper may take, so a waiting save fails only when the other one hangs.
constexpr std::chrono::seconds kFolderLockWait{90};

// Why a file of this kind is neither read nor replaced; empty for a regular file.
std::string NotRegularReason(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    const char* kind = S_ISFIFO(mode)   ? "a FIFO (named pipe)"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "a special file";
    return std::string("it is ") + kind + ", not a regular file";
}

// The permission bits a newly created file gets from the process's file creation mask, read
// without changing the mask (other threads may be creating files).
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

class FolderLock : public FileHold {
public:
    explicit FolderLock(int fd) : fd_(fd) {}
    ~FolderLock() override { ::close(fd_); }

private:
    int fd_;
};

class PosixReadableFile : public ReadableFile {
public:
    PosixReadableFile(int fd, std::uint64_t length) : fd_(fd), length_(length) {}
    ~PosixReadableFile() override { ::close(fd_); }
    std::uint64_t Length() const override { return length_; }

    Status ReadAt(std::uint64_t offset, std::size_t count, std::string& out) override {
        out.resize(count);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n =
                ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                const int error = errno;
                out.clear();
                return FromErrno(error);
            }
            if (n == 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        out.resize(done);
        return Status::Ok();
    }

private:
    int fd_;
    std::uint64_t length_;
};

class PosixWritableFile : public WritableFile {
public:
    explicit PosixWritableFile(int fd) : fd_(fd) {}
    ~PosixWritableFile() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    Status Write(const std::string& bytes) override {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return FromErrno(errno);
            }
            done += static_cast<std::size_t>(n);
        }
        return Status::Ok();
    }

    Status Flush() override {
        if (::fsync(fd_) != 0) {
            return FromErrno(errno);
        }
        return Status::Ok();
    }

    Status Close() override {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            return FromErrno(errno);
        }
        return Status::Ok();
    }

private:
    int fd_;
};

// Calls `each(folderFd, name)` for every entry of a folder but "." and "..": the one walk of a
// listing, whether the caller wants the names alone or what each entry is. 0, or the errno of
// the open or of the walk.
template <typename Each> int WalkFolder(const std::string& folder, Each each) {
    DIR* const listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return errno;
    }
    const int at = ::dirfd(listing);
    for (;;) {
        errno = 0;
        const dirent* const entry = ::readdir(listing);
        if (entry == nullptr) {
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            each(at, entry->d_name);
        }
    }
    const int error = errno;
    ::closedir(listing);
    return error;
}

} // namespace

bool PosixFileSystem::FileExists(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixFileSystem::IsFolder(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status PosixFileSystem::ModificationTime(const std::string& path, std::int64_t& ticks) const {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return FromErrno(errno);
    }
    ticks = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return Status::Ok();
}

Status PosixFileSystem::OpenForReading(const std::string& path,
                                       std::unique_ptr<ReadableFile>& file) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            return Status::Fail(NotRegularReason(st.st_mode)); // a socket cannot be opened
        }
        return FromErrno(error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return FromErrno(error);
    }
    if (const std::string reason = NotRegularReason(st.st_mode); !reason.empty()) {
        ::close(fd);
        return Status::Fail(reason);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file = std::make_unique<PosixReadableFile>(fd, static_cast<std::uint64_t>(st.st_size));
    return Status::Ok();
}

Status PosixFileSystem::CreateNew(const std::string& path, std::unique_ptr<WritableFile>& file) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return FromErrno(errno);
    }
    // The claim is a lock on the file's open description, kept by a second descriptor after
    // the writer closes, so a clean-up by another save leaves this file alone.
    const int claim = ::dup(fd);
    if (claim < 0 || ::flock(claim, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (claim >= 0) {
            ::close(claim);
        }
        ::close(fd);
        ::unlink(path.c_str());
        return FromErrno(error);
    }
    ::fcntl(claim, F_SETFD, FD_CLOEXEC);
    AddLiveTemporary(path, claim);
    file = std::make_unique<PosixWritableFile>(fd);
    return Status::Ok();
}

void PosixFileSystem::WatchTemporary(const std::string& path) {
    AddLiveTemporary(path, -1);
}

bool PosixFileSystem::RemoveIfUnclaimed(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool removed = false;
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        removed = ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

namespace {

// A save writes a temporary beside its target, so a folder the user may not write refuses the
// save even of a file the user may write; said so, rather than a bare "Permission denied".
Status CheckFolderWritable(const std::string& path) {
    const std::string folder = FolderOf(path);
    if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) ==
        0) {
        return Status::Ok();
    }
    const int error = errno;
    if (error != EACCES && error != EPERM && error != EROFS) {
        return Status::Ok(); // a folder that is not there is reported by the steps that need it
    }
    return Status::Fail("you may not write into its folder \"" +
                        (folder.empty() ? std::string(".") : folder) + "\" (" +
                        std::strerror(error) + ")");
}

} // namespace

Status PosixFileSystem::CheckReplaceable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return errno == ENOENT ? CheckFolderWritable(path) : FromErrno(errno);
    }
    if (const std::string reason = NotRegularReason(st.st_mode); !reason.empty()) {
        return Status::Fail(reason);
    }
    // The superuser passes every access test, so a file nobody may write is asked about first.
    if ((st.st_mode & 0222) == 0) {
        return Status::Fail("it is write-protected");
    }
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return Status::Fail(std::string("you may not write it (") + std::strerror(errno) + ")");
    }
    return CheckFolderWritable(path);
}

Status PosixFileSystem::LockFolder(const std::string& folder, std::unique_ptr<FileHold>& lock) {
    lock.reset();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return Status::Ok(); // a folder we cannot open is reported by the steps that need it
    }
    if (const int error = LockWithin(fd, kFolderLockWait); error != 0) {
        ::close(fd);
        if (error == ETIMEDOUT) {
            return Status::Fail("another save into its folder did not finish within " +
                                std::to_string(kFolderLockWait.count()) + " seconds");
        }
        return Status::Ok(); // no locks on this file system: saves are not serialised there
    }
    lock = std::make_unique<FolderLock>(fd);
    return Status::Ok();
}

Status PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FromErrno(errno);
    }
    DropLiveTemporary(from);
    return Status::Ok();
}

Status PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            DropLiveTemporary(path);
        }
        return FromErrno(error);
    }
    DropLiveTemporary(path);
    return Status::Ok();
}

Status PosixFileSystem::MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(path))) {
        return Status::Ok();
    }
    return FromErrno(errno);
}

Status PosixFileSystem::SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return FromErrno(errno);
    }
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename has happened all the same.
    if (rc != 0 && error != EINVAL && error != ENOTSUP) {
        return FromErrno(error);
    }
    return Status::Ok();
}

Status PosixFileSystem::SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FromErrno(errno);
    }
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) {
        return FromErrno(error);
    }
    return Status::Ok();
}

std::string PosixFileSystem::ResolveLinks(const std::string& path) const {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return current;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(current.c_str(), buffer, sizeof buffer - 1);
        if (n < 0) {
            return current;
        }
        const std::filesystem::path target(std::string(buffer, static_cast<std::size_t>(n)));
        current = target.is_absolute()
                      ? target.string()
                      : (std::filesystem::path(current).parent_path() / target).string();
    }
    return current;
}

bool PosixFileSystem::SameFile(const std::string& first, const std::string& second) const {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Status PosixFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
    // Through a descriptor of the file itself, so a link put in its place changes nothing.
    const int fd = ::open(to.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return FromErrno(errno);
    }
    Status status = Status::Ok();
    struct stat old {
    }, made{};
    if (::stat(from.c_str(), &old) != 0) {
        if (::fchmod(fd, NewFileMode()) != 0) {
            status = FromErrno(errno);
        }
    } else if (::fstat(fd, &made) != 0) {
        status = FromErrno(errno);
    } else if ((old.st_uid != made.st_uid || old.st_gid != made.st_gid) &&
               ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // A file that changed hands could lock its owner or group out; better not to save.
        status = Status::Fail(std::string("its owner and group could not be kept (") +
                              std::strerror(errno) + ")");
    } else if (::fchmod(fd, old.st_mode & 07777) != 0) { // after fchown, which clears set-id
        status = FromErrno(errno);
    }
    ::close(fd);
    return status;
}

std::vector<std::string> PosixFileSystem::ListFolder(const std::string& folder) const {
    std::vector<std::string> names;
    WalkFolder(folder, [&](int, const char* name) { names.emplace_back(name); });
    return names;
}

Status PosixFileSystem::ReadFolder(const std::string& folder,
                                   std::vector<FolderEntry>& entries) const {
    std::vector<FolderEntry> found;
    const int error = WalkFolder(folder, [&](int at, const char* name) {
        FolderEntry item;
        item.name = name;
        struct stat own {};
        if (::fstatat(at, name, &own, AT_SYMLINK_NOFOLLOW) != 0) {
            found.push_back(std::move(item)); // gone meanwhile: whoever opens it is told why
            return;
        }
        struct stat target = own;
        const bool link = S_ISLNK(own.st_mode);
        if (link && ::fstatat(at, name, &target, 0) != 0) {
            found.push_back(std::move(item)); // a link to nothing
            return;
        }
        if (S_ISDIR(target.st_mode)) {
            item.kind = link ? FolderEntry::Kind::FolderLink : FolderEntry::Kind::Folder;
        } else if (S_ISREG(target.st_mode)) {
            item.size = static_cast<std::uint64_t>(target.st_size);
        }
        found.push_back(std::move(item));
    });
    if (error != 0) {
        return FromErrno(error);
    }
    entries = std::move(found);
    return Status::Ok();
}

} // namespace tessary
