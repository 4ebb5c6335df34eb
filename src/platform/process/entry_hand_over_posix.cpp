#include "platform/process/entry_hand_over.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary {

namespace {

class PosixEntryHandOver : public EntryHandOver {
public:
    explicit PosixEntryHandOver(int fd) : fd_(fd) {}
    ~PosixEntryHandOver() override { ::close(fd_); }
    PosixEntryHandOver(const PosixEntryHandOver&) = delete;
    PosixEntryHandOver& operator=(const PosixEntryHandOver&) = delete;

    NativeHandle Handle() const override { return fd_; }
    std::string ChildName() const override { return std::to_string(PassedDescriptorInChild); }

    Status Take(std::size_t size, std::size_t limit, std::string& bytes) override {
        std::vector<std::string> parts;
        if (Status status = TakeParts({size}, limit, parts); !status) {
            return status;
        }
        bytes = std::move(parts[0]);
        return Status::Ok();
    }

    // Each part read straight into a string of its own: no copy of the whole is made first.
    Status TakeParts(const std::vector<std::size_t>& sizes, std::size_t limit,
                     std::vector<std::string>& parts) override {
        std::size_t size = 0;
        if (Status status = TotalWithin(sizes, limit, size); !status) {
            return status;
        }
        struct stat state {};
        if (::fstat(fd_, &state) != 0) {
            return Unreadable(std::strerror(errno));
        }
        // The memory is kept from one run to the next, and the helper makes it longer but never
        // shorter (freeing its pages and taking fresh ones again cost more than the read). So a
        // helper that gave exactly its answer left it at the answer's size, or at the size it
        // had before when that was larger.
        const auto length = static_cast<std::uintmax_t>(state.st_size);
        if (state.st_size < 0 || (length != size && (length != kept_ || kept_ < size))) {
            return Status::Fail("The archive helper handed over other data than it announced");
        }
        std::vector<std::string> read;
        std::size_t at = 0;
        for (const std::size_t part : sizes) {
            std::string bytes(part, '\0');
            for (std::size_t done = 0; done < part;) {
                const ssize_t got =
                    ::pread(fd_, bytes.data() + done, part - done, static_cast<off_t>(at + done));
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                if (got <= 0) {
                    return Unreadable(got < 0 ? std::strerror(errno) : "it ended early");
                }
                done += static_cast<std::size_t>(got);
            }
            read.push_back(std::move(bytes));
            at += part;
        }
        parts = std::move(read);
        kept_ = static_cast<std::size_t>(state.st_size);
        return Status::Ok();
    }

    Status Give(std::string_view bytes) override {
        struct stat state {};
        if (::fstat(fd_, &state) != 0 || state.st_size < 0) {
            return Unwritable(std::strerror(errno));
        }
        // Never shrunk, as the helper's side keeps it: the pages are there for the next run.
        auto length = static_cast<std::uintmax_t>(state.st_size);
        if (length < bytes.size()) {
            if (::ftruncate(fd_, static_cast<off_t>(bytes.size())) != 0) {
                return Unwritable(std::strerror(errno));
            }
            length = bytes.size();
        }
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t put =
                ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put <= 0) {
                return Unwritable(put < 0 ? std::strerror(errno) : "it is full");
            }
            done += static_cast<std::size_t>(put);
        }
        kept_ = static_cast<std::size_t>(length);
        return Status::Ok();
    }

private:
    int fd_;
    std::size_t kept_ = 0; // the length the memory had after the last run that was taken or given
};

int DescriptorNamed(const std::string& childName) {
    int fd = -1;
    const auto end = childName.data() + childName.size();
    if (const auto [stop, failed] = std::from_chars(childName.data(), end, fd);
        failed != std::errc() || stop != end || fd < 0) {
        throw std::runtime_error("The hand-over \"" + childName + "\" is not a descriptor");
    }
    return fd;
}

} // namespace

std::unique_ptr<EntryHandOver> EntryHandOver::Create(std::string& error) {
#if defined(__linux__)
    // Close-on-exec here: only the child process layer passes it on, to the one child meant.
    if (const int fd = ::memfd_create("tessary-entry", MFD_CLOEXEC); fd >= 0) {
        return std::make_unique<PosixEntryHandOver>(fd);
    }
#endif
    const char* folder = std::getenv("TMPDIR");
    return CreateInFolder(folder != nullptr && *folder != '\0' ? folder : "/tmp", error);
}

std::unique_ptr<EntryHandOver> EntryHandOver::CreateInFolder(const std::string& folder,
                                                             std::string& error) {
#if defined(O_TMPFILE)
    if (const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); fd >= 0) {
        return std::make_unique<PosixEntryHandOver>(fd);
    }
#endif
    // Without unnamed files: a named one, removed at once, so nothing is ever left behind.
    std::string path = folder + "/.tessary-entry-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) {
        // Named: the folder comes from the environment, and it is what the user has to mend.
        error = "the temporary folder " + folder + " cannot hold it: " + std::strerror(errno);
        return nullptr;
    }
    ::unlink(path.c_str());
    return std::make_unique<PosixEntryHandOver>(fd);
}

EntryHandOverWriter::EntryHandOverWriter(const std::string& childName, std::size_t size,
                                         Access access)
    : size_(size) {
    const int fd = DescriptorNamed(childName);
    // Only ever made longer: the pages an earlier run left are used again, not freed and
    // taken afresh (a map after a larger one would otherwise pay a fault per page).
    struct stat state {};
    if (::fstat(fd, &state) != 0 || state.st_size < 0 ||
        (static_cast<std::uintmax_t>(state.st_size) < size &&
         ::ftruncate(fd, static_cast<off_t>(size)) != 0)) {
        throw std::runtime_error("Cannot size the hand-over memory: " +
                                 std::string(std::strerror(errno)));
    }
    if (size == 0) {
        return;
    }
    if (access == Access::Written) {
        fd_ = fd;
        return;
    }
    // Populated at once: pages left from an earlier run are then mapped without a fault each.
    data_ = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (data_ == MAP_FAILED) {
        data_ = nullptr;
        throw std::runtime_error("Cannot map the hand-over memory: " +
                                 std::string(std::strerror(errno)));
    }
}

EntryHandOverWriter::~EntryHandOverWriter() {
    if (data_ != nullptr) {
        ::munmap(data_, size_);
    }
}

void EntryHandOverWriter::Write(std::size_t at, const char* bytes, std::size_t count) {
    if (at > size_ || count > size_ - at) {
        throw std::runtime_error("The bytes to hand over do not fit the memory made for them");
    }
    if (data_ != nullptr) {
        std::memcpy(data() + at, bytes, count);
        return;
    }
    for (std::size_t done = 0; done < count;) {
        const ssize_t put =
            ::pwrite(fd_, bytes + done, count - done, static_cast<off_t>(at + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            throw std::runtime_error("Cannot write to the hand-over memory: " +
                                     std::string(put < 0 ? std::strerror(errno) : "it is full"));
        }
        done += static_cast<std::size_t>(put);
    }
}

EntryHandOverReader::EntryHandOverReader(const std::string& childName, std::size_t size)
    : size_(size) {
    const int fd = DescriptorNamed(childName);
    // Mapping past the memory's end would end the helper at the first read there.
    struct stat state {};
    if (::fstat(fd, &state) != 0 || state.st_size < 0) {
        throw std::runtime_error("Cannot read the handed-over data: " +
                                 std::string(std::strerror(errno)));
    }
    if (static_cast<std::uintmax_t>(state.st_size) < size) {
        throw std::runtime_error("The handed-over data is shorter than announced");
    }
    if (size == 0) {
        return;
    }
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED) {
        throw std::runtime_error("Cannot map the handed-over data: " +
                                 std::string(std::strerror(errno)));
    }
    data_ = mapped;
}

EntryHandOverReader::~EntryHandOverReader() {
    if (data_ != nullptr) {
        ::munmap(const_cast<void*>(data_), size_);
    }
}

} // namespace tessary
