#pragma once

#include "interfaces/status.h"
#include "platform/process/child_process.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// Memory that this process shares with one run of the archive helper, either way: the helper puts
// an entry's bytes there and this process reads them once the helper has ended (an open), or this
// process puts the bytes there and the helper reads them in place (a save). Four megabytes then
// make no trip through a pipe in small pieces and no detour through a file on the disk.
class EntryHandOver {
public:
    // A new, empty hand-over; nullptr with the system's reason in `error` when none can be made.
    static std::unique_ptr<EntryHandOver> Create(std::string& error);
    // The same over an unlinked file in `folder` instead of memory (the fallback where shared
    // memory cannot be made, and the route the benchmarks compare it with).
    static std::unique_ptr<EntryHandOver> CreateInFolder(const std::string& folder,
                                                         std::string& error);

    virtual ~EntryHandOver() = default;

    // What the child inherits, and how the helper's command line names it there.
    virtual NativeHandle Handle() const = 0;
    virtual std::string ChildName() const = 0;

    // Reads the `size` bytes the helper said it left into `bytes`. Read, not mapped: a mapping
    // would hold a second copy of the chunk in this process while the sections are made from
    // it. Fails, leaving `bytes` as it was, when the helper left another amount or `size` is
    // above `limit`.
    virtual Status Take(std::size_t size, std::size_t limit, std::string& bytes) = 0;
    // The same for several entries the helper left one after the other: `parts` gets one string
    // per size, in order. Fails, leaving `parts` as it was, as Take does.
    virtual Status TakeParts(const std::vector<std::size_t>& sizes, std::size_t limit,
                             std::vector<std::string>& parts) {
        std::size_t size = 0;
        if (Status status = TotalWithin(sizes, limit, size); !status) {
            return status;
        }
        std::string whole;
        if (Status status = Take(size, limit, whole); !status) {
            return status;
        }
        std::vector<std::string> split;
        std::size_t at = 0;
        for (const std::size_t part : sizes) {
            split.push_back(whole.substr(at, part));
            at += part;
        }
        parts = std::move(split);
        return Status::Ok();
    }

    // Puts `bytes` at the start of the memory for the helper to read (it is told their count).
    // Memory kept from an earlier run is used again and, where it is kept as it is, not shrunk.
    virtual Status Give(std::string_view bytes) = 0;

protected:
    // The reasons a hand-over gives when the bytes cannot go through it.
    static Status Unreadable(const std::string& reason) {
        return Status::Fail("The data the archive helper handed over cannot be read (" + reason +
                            ")");
    }
    static Status Unwritable(const std::string& reason) {
        return Status::Fail("The data cannot be handed to the archive helper (" + reason + ")");
    }
    // The sum of `sizes` in `total`; fails when it is above `limit`, which no sum overflows
    // past unnoticed.
    static Status TotalWithin(const std::vector<std::size_t>& sizes, std::size_t limit,
                              std::size_t& total) {
        std::size_t size = 0;
        for (const std::size_t part : sizes) {
            if (part > limit - size) {
                return Status::Fail(
                    "The archive helper handed over more data than any scenario holds");
            }
            size += part;
        }
        total = size;
        return Status::Ok();
    }
};

// The helper's side: the memory named on its command line, made at least `size` bytes long
// (where memory is kept from run to run it is not shrunk). Mapped, its first `size` bytes are
// mapped for writing: mapping (rather than writing) keeps the bytes inside the helper's own
// address-space cap. Unmapped, the bytes go in with Write: a run that hands over a few
// megabytes in pieces then pays neither for mapping the memory page by page nor for unmapping
// it (where the system keeps the memory as a file; elsewhere it is mapped all the same).
class EntryHandOverWriter {
public:
    enum class Access { Mapped, Written };

    // Throws std::runtime_error with one sentence when the memory cannot be used.
    EntryHandOverWriter(const std::string& childName, std::size_t size,
                        Access access = Access::Mapped);
    ~EntryHandOverWriter();
    EntryHandOverWriter(const EntryHandOverWriter&) = delete;
    EntryHandOverWriter& operator=(const EntryHandOverWriter&) = delete;

    // The mapped bytes; only when mapped.
    char* data() { return static_cast<char*>(data_); }
    std::size_t size() const { return size_; }
    // Puts `count` bytes at `at`, which must lie within the first `size` bytes; throws
    // std::runtime_error with one sentence when they cannot be written.
    void Write(std::size_t at, const char* bytes, std::size_t count);

private:
    void* data_ = nullptr;
    int fd_ = -1; // written through, not mapped (POSIX)
    std::size_t size_ = 0;
};

// The helper's side of a hand-over this process gave: the first `size` bytes of the memory named
// on its command line, mapped read-only. Throws std::runtime_error with one sentence when the
// memory cannot be mapped or holds fewer bytes.
class EntryHandOverReader {
public:
    EntryHandOverReader(const std::string& childName, std::size_t size);
    ~EntryHandOverReader();
    EntryHandOverReader(const EntryHandOverReader&) = delete;
    EntryHandOverReader& operator=(const EntryHandOverReader&) = delete;

    std::string_view bytes() const {
        return size_ == 0 ? std::string_view()
                          : std::string_view(static_cast<const char*>(data_), size_);
    }

private:
    const void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tessary
