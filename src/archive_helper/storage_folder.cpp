#include "archive_helper/storage_folder.h"

#include "game_storage/storage_fault.h"
#include "game_storage/storage_texts.h"
#include "interfaces/path_text.h"

#include <algorithm>

namespace tessary::helper {

namespace {

using game_storage::ByteCountText;
using game_storage::StorageFault;

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            names.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

} // namespace

std::optional<std::string> StorageFolder::Find(const std::string& path) const {
    std::string found = root_;
    for (const std::string& name : Components(path)) {
        // The exact name costs one look; the folder is listed only when it is not there.
        std::string exact = JoinPath(found, name);
        if (fileSystem_.FileExists(exact) || fileSystem_.IsFolder(exact)) {
            found = std::move(exact);
            continue;
        }
        const std::string wanted = game_storage::LowerAscii(name);
        std::optional<std::string> match;
        for (const std::string& entry : fileSystem_.ListFolder(found)) {
            if (game_storage::LowerAscii(entry) == wanted) {
                match = JoinPath(found, entry);
                break;
            }
        }
        if (!match) {
            return std::nullopt;
        }
        found = std::move(*match);
    }
    return found;
}

std::string StorageFolder::Existing(const std::string& path, const std::string& part) const {
    std::optional<std::string> found = Find(path);
    if (!found) {
        throw StorageFault(path, part, "there is no such file");
    }
    return std::move(*found);
}

std::unique_ptr<ReadableFile> StorageFolder::Open(const std::string& path,
                                                  const std::string& part) {
    std::unique_ptr<ReadableFile> file;
    if (Status opened = fileSystem_.OpenForReading(Existing(path, part), file); !opened) {
        throw StorageFault(path, part, opened.reason());
    }
    return file;
}

bool StorageFolder::Exists(const std::string& path) {
    return Find(path).has_value();
}

std::string StorageFolder::ReadWhole(const std::string& path, const std::string& part,
                                     std::size_t limit) {
    std::unique_ptr<ReadableFile> file = Open(path, part);
    const std::uint64_t size = file->Length();
    if (size > limit) {
        throw StorageFault(path, part,
                           "it is " + ByteCountText(size) + " long, more than the " +
                               ByteCountText(limit) + " such a file may be");
    }
    std::string bytes;
    if (Status read = file->ReadAt(0, static_cast<std::size_t>(size), bytes); !read) {
        throw StorageFault(path, part, read.reason());
    }
    if (bytes.size() != size) {
        throw StorageFault(path, part, "it became shorter while it was read");
    }
    return bytes;
}

std::string StorageFolder::ReadRange(const std::string& path, const std::string& part,
                                     std::uint64_t offset, std::size_t size) {
    std::unique_ptr<ReadableFile> file = Open(path, part);
    const std::uint64_t length = file->Length();
    if (offset > length || size > length - offset) {
        throw StorageFault(path, part,
                           ByteCountText(size) + " from offset " + std::to_string(offset) +
                               " run past the end of the file (" + ByteCountText(length) + ")");
    }
    std::string bytes;
    if (Status read = file->ReadAt(offset, size, bytes); !read) {
        throw StorageFault(path, part, read.reason());
    }
    if (bytes.size() != size) {
        throw StorageFault(path, part, "it became shorter while it was read");
    }
    return bytes;
}

std::vector<std::string> StorageFolder::List(const std::string& folder, const std::string& part) {
    const std::string found = Existing(folder, part);
    std::vector<FolderEntry> entries;
    if (Status listed = fileSystem_.ReadFolder(found, entries); !listed) {
        throw StorageFault(folder, part, listed.reason());
    }
    std::vector<std::string> names;
    for (const FolderEntry& entry : entries) {
        names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tessary::helper
