#pragma once

#include "interfaces/status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessary {

class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    virtual std::uint64_t Length() const = 0;
    // Reads up to `count` bytes at `offset` into `out` (fewer at the end of the file).
    virtual Status ReadAt(std::uint64_t offset, std::size_t count, std::string& out) = 0;
};

class WritableFile {
public:
    virtual ~WritableFile() = default;
    virtual Status Write(const std::string& bytes) = 0;
    // Forces the written bytes to the disk.
    virtual Status Flush() = 0;
    virtual Status Close() = 0;
};

// One entry of a folder as a listing sees it, links not followed.
struct FolderEntry {
    enum class Kind {
        File,       // a regular file, a link to one, or anything else that is not a folder
        Folder,     // a folder itself
        FolderLink, // a symbolic link (or junction) to a folder
    };
    std::string name; // the name only, not the path
    Kind kind = Kind::File;
    std::uint64_t size = 0; // of a regular file (the one a link names); 0 otherwise
};

// Something held for as long as the object lives (a lock, a claim on a temporary file).
class FileHold {
public:
    virtual ~FileHold() = default;
};

// The file system as the scenario code sees it. The platform layer provides the real one;
// tests hand in layers that fail chosen steps.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // False whenever the attributes cannot be read.
    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool IsFolder(const std::string& path) const = 0;
    // The time the file's content last changed, as a count of the platform's own clock ticks
    // (only ever compared with another reading of the same file).
    virtual Status ModificationTime(const std::string& path, std::int64_t& ticks) const = 0;

    // Opens a regular file (links followed); anything else (a folder, a FIFO, a device, a
    // socket) is refused without waiting on it, and the reason names what it is.
    virtual Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) = 0;
    // Creates a new temporary file that must not exist yet, readable by its owner only. It
    // stays claimed by this process (see RemoveIfUnclaimed) and is removed should the program
    // be ended by a signal, until it is renamed or removed.
    virtual Status CreateNew(const std::string& path, std::unique_ptr<WritableFile>& file) = 0;
    // Treats `path`, a temporary that another program (the archive helper) is about to create,
    // as CreateNew's files are treated when a signal ends the program, until it is renamed or
    // removed.
    virtual void WatchTemporary(const std::string&) {}
    // Removes a leftover temporary unless a running save still claims it; true when removed.
    virtual bool RemoveIfUnclaimed(const std::string& path) { return Remove(path).ok(); }
    // Succeeds when nothing is at `path`, or when it is a regular file that the user may
    // replace; otherwise the reason says why not (not a regular file, write-protected, ...).
    virtual Status CheckReplaceable(const std::string&) { return Status::Ok(); }
    // Waits until no other save into `folder` runs and keeps them out while `lock` lives.
    // A folder that cannot be locked (a file system without locks) is not an error.
    virtual Status LockFolder(const std::string&, std::unique_ptr<FileHold>& lock) {
        lock.reset();
        return Status::Ok();
    }
    // Makes the folder (its parent must be there); a folder already there is no failure.
    virtual Status MakeFolder(const std::string&) {
        return Status::Fail("Folders cannot be made here");
    }
    // Replaces `to` by `from` in one step.
    virtual Status Rename(const std::string& from, const std::string& to) = 0;
    virtual Status Remove(const std::string& path) = 0;
    virtual Status SyncFolder(const std::string& folder) = 0;
    // Forces a file written by someone else (the archive helper) to the disk.
    virtual Status SyncFile(const std::string& path) = 0;
    // The file a path finally names once symbolic links are followed; the path itself when
    // it names no link.
    virtual std::string ResolveLinks(const std::string& path) const = 0;
    // True when both paths name one and the same existing file, by whatever names (links,
    // other routes to it); false when either cannot be looked at.
    virtual bool SameFile(const std::string& first, const std::string& second) const = 0;
    // Gives `to` the owner, group and permission bits of `from`, or fails when they cannot all
    // be kept; when `from` does not exist, `to` gets the bits of a newly created file.
    virtual Status CopyPermissions(const std::string& from, const std::string& to) = 0;
    // Names (not paths) of the entries of a folder; empty when it cannot be read.
    virtual std::vector<std::string> ListFolder(const std::string& folder) const = 0;
    // The entries of a folder ("." and ".." left out), in no particular order; fails with the
    // system's reason when the folder cannot be listed.
    virtual Status ReadFolder(const std::string& folder,
                              std::vector<FolderEntry>& entries) const = 0;
};

} // namespace tessary
