#include "scenario/safe_write.h"

#include "scenario/path_text.h"

#include <random>

namespace tessary {

namespace {

// Paths stay byte strings here: std::filesystem would pass them through the C library's
// locale on Windows, which is not the UTF-8 the program uses.
std::string FolderToList(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder.empty() ? std::string(".") : folder;
}

std::string BesideTarget(const std::string& target, const std::string& name) {
    const std::string folder = FolderOf(target);
    return folder.empty() ? name : JoinPath(folder, name);
}

std::string RandomTag() {
    static std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string tag;
    for (int i = 0; i < 10; ++i) {
        tag.push_back(digits[generator() % 36]);
    }
    return tag;
}

} // namespace

std::string TemporaryPrefix(const std::string& target) {
    return "." + FileNameOf(target) + ".tessary-save-";
}

std::string NewTemporaryPath(const std::string& target) {
    return BesideTarget(target, TemporaryPrefix(target) + RandomTag() + ".tmp");
}

void RemoveLeftoverTemporaries(FileSystem& fs, const std::string& target) {
    const std::string prefix = TemporaryPrefix(target);
    for (const std::string& name : fs.ListFolder(FolderToList(target))) {
        if (name.size() > prefix.size() + 4 && name.compare(0, prefix.size(), prefix) == 0 &&
            name.compare(name.size() - 4, 4, ".tmp") == 0) {
            (void)fs.Remove(BesideTarget(target, name));
        }
    }
}

namespace {

// Creates `path`, lets `fill` write it, then flushes and closes it; on any failure the file
// is removed again.
template <typename Fill>
Status WriteNewFileWith(FileSystem& fs, const std::string& path, Durability durability, Fill fill) {
    std::unique_ptr<WritableFile> file;
    Status status = fs.CreateNew(path, file);
    if (!status) {
        return status;
    }
    status = fill(*file);
    if (status && durability == Durability::Flushed) {
        status = file->Flush();
    }
    const Status closed = file->Close();
    if (status && !closed) {
        status = closed;
    }
    if (!status) {
        (void)fs.Remove(path);
    }
    return status;
}

} // namespace

Status WriteNewFile(FileSystem& fs, const std::string& path, const std::string& bytes,
                    Durability durability) {
    return WriteNewFileWith(fs, path, durability,
                            [&](WritableFile& file) { return file.Write(bytes); });
}

Status CopyFileContents(FileSystem& fs, const std::string& from, const std::string& to,
                        Durability durability) {
    std::unique_ptr<ReadableFile> source;
    if (Status opened = fs.OpenForReading(from, source); !opened) {
        return opened;
    }
    return WriteNewFileWith(fs, to, durability, [&](WritableFile& file) {
        constexpr std::size_t piece = 1u << 20;
        std::string buffer;
        Status status = Status::Ok();
        for (std::uint64_t offset = 0; status && offset < source->Length(); offset += piece) {
            status = source->ReadAt(offset, piece, buffer);
            if (status) {
                status = file.Write(buffer);
            }
        }
        return status;
    });
}

Status CommitReplacement(FileSystem& fs, const std::string& finished, const std::string& target) {
    Status status = fs.CopyPermissions(target, finished);
    if (status) {
        status = fs.Rename(finished, target);
    }
    if (!status) {
        (void)fs.Remove(finished);
        return status;
    }
    // The new content is in place; a folder that cannot be synced does not undo that.
    (void)fs.SyncFolder(FolderToList(target));
    return Status::Ok();
}

Status ReplaceFileSafely(FileSystem& fs, const std::string& target, const std::string& bytes) {
    const std::string real = fs.ResolveLinks(target);
    RemoveLeftoverTemporaries(fs, real);
    const std::string temp = NewTemporaryPath(real);
    const Status status = WriteNewFile(fs, temp, bytes);
    if (!status) {
        return status;
    }
    return CommitReplacement(fs, temp, real);
}

} // namespace tessary
