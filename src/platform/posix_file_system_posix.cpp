#include "platform/posix_file_system.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary {

namespace {

Status FromErrno(int error) {
    return Status::Fail(std::strerror(error));
}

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

} // namespace

bool PosixFileSystem::FileExists(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool PosixFileSystem::IsFolder(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status PosixFileSystem::OpenForReading(const std::string& path,
                                       std::unique_ptr<ReadableFile>& file) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return FromErrno(errno);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return FromErrno(error);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FromErrno(EISDIR);
    }
    file = std::make_unique<PosixReadableFile>(fd, static_cast<std::uint64_t>(st.st_size));
    return Status::Ok();
}

Status PosixFileSystem::CreateNew(const std::string& path, std::unique_ptr<WritableFile>& file) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return FromErrno(errno);
    }
    file = std::make_unique<PosixWritableFile>(fd);
    return Status::Ok();
}

Status PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return FromErrno(errno);
    }
    return Status::Ok();
}

Status PosixFileSystem::Remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        return FromErrno(errno);
    }
    return Status::Ok();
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

Status PosixFileSystem::CopyPermissions(const std::string& from, const std::string& to) {
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0) {
        return Status::Ok();
    }
    if (::chmod(to.c_str(), st.st_mode & 07777) != 0) {
        return FromErrno(errno);
    }
    return Status::Ok();
}

std::vector<std::string> PosixFileSystem::ListFolder(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

} // namespace tessary
