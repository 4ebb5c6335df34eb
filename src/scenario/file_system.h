#pragma once

#include "scenario/status.h"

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

// The file system as the scenario code sees it. The platform layer provides the real one;
// tests hand in layers that fail chosen steps.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // False whenever the attributes cannot be read.
    virtual bool FileExists(const std::string& path) const = 0;
    virtual bool IsFolder(const std::string& path) const = 0;

    virtual Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) = 0;
    // Creates a new file that must not exist yet.
    virtual Status CreateNew(const std::string& path, std::unique_ptr<WritableFile>& file) = 0;
    // Replaces `to` by `from` in one step.
    virtual Status Rename(const std::string& from, const std::string& to) = 0;
    virtual Status Remove(const std::string& path) = 0;
    virtual Status SyncFolder(const std::string& folder) = 0;
    // Forces a file written by someone else (the archive helper) to the disk.
    virtual Status SyncFile(const std::string& path) = 0;
    // The file a path finally names once symbolic links are followed; the path itself when
    // it names no link.
    virtual std::string ResolveLinks(const std::string& path) const = 0;
    // Gives `to` the permission bits of `from`; succeeds quietly when `from` does not exist.
    virtual Status CopyPermissions(const std::string& from, const std::string& to) = 0;
    // Names (not paths) of the entries of a folder; empty when it cannot be read.
    virtual std::vector<std::string> ListFolder(const std::string& folder) const = 0;
};

} // namespace tessary
