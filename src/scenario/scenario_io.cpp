#include "scenario/scenario_io.h"

#include "file_io/safe_write.h"
#include "interfaces/chunk_limit.h"
#include "scenario/mpq_header.h"
#include "scenario/name_ending.h"

namespace tessary {

namespace {

Status CouldNotOpen(const std::string& path, const std::string& reason) {
    // Reading never changes the file; saying so spares the user the worry.
    return Status::Fail("Could not open \"" + path + "\": " + reason +
                        ". The file was left as it was.");
}

Status CouldNotSave(const std::string& path, const std::string& reason) {
    return Status::Fail("Could not save \"" + path + "\": " + reason +
                        ". The file was left as it was.");
}

std::string TooLargeReason() {
    return std::string("it is larger than the ") + kMaxChunkText + " a scenario can hold";
}

Status ReadWholeFile(FileSystem& fs, const std::string& path, std::string& bytes) {
    std::unique_ptr<ReadableFile> file;
    Status status = fs.OpenForReading(path, file);
    if (status && file->Length() > kMaxChunkBytes) {
        status = Status::Fail(TooLargeReason());
    }
    if (status) {
        status = file->ReadAt(0, static_cast<std::size_t>(file->Length()), bytes);
    }
    return status;
}

// Only a regular file is read, by us or by the archive helper: anything else (a FIFO, a device)
// could block or never end. A file over the chunk limit can only be opened as an archive, and
// an archive keeps its header at its start or behind a little protection: one over the limit
// without a header in its first window is refused by its length, not read whole to find out.
Status CheckReadableFile(FileSystem& fs, const std::string& path) {
    std::unique_ptr<ReadableFile> file;
    if (Status opened = fs.OpenForReading(path, file); !opened) {
        return opened;
    }
    if (file->Length() <= kMaxChunkBytes) {
        return Status::Ok();
    }
    std::string window;
    if (Status read = file->ReadAt(0, kMpqWindowSize, window); !read) {
        return read;
    }
    return FindMpqHeaderInWindow(window) >= 0 ? Status::Ok() : Status::Fail(TooLargeReason());
}

// Where an archive save starts when the target holds no archive: a copy of `basis` when that
// is one, so that its other entries (sounds, the list file) come along byte for byte, else a
// new archive (`from` stays empty).
Status NewArchiveBasis(FileSystem& fs, const std::string& basis, std::string& from) {
    from.clear();
    if (basis.empty()) {
        return Status::Ok();
    }
    std::int32_t header = -1;
    if (Status searched = SearchMpqHeader(fs, basis, header); !searched) {
        return Status::Fail("its entries come from \"" + basis + "\", which cannot be read (" +
                            searched.reason() + ")");
    }
    if (header >= 0) {
        from = basis;
    }
    return Status::Ok();
}

// The archive branch of a save: the entry goes into a copy of the archive (or of `basis`, or a
// new one), which the control reads back and compares, and only then does the copy replace the
// target.
Status WriteArchive(FileSystem& fs, ArchiveControl& mpq, const std::string& target,
                    const std::string& chunk, const SaveOptions& options) {
    std::unique_ptr<FileHold> lock;
    if (Status begun = BeginReplacement(fs, target, lock); !begun) {
        return begun;
    }
    // The copy is not flushed before the helper changes it: it is flushed once, after the
    // helper has stored the entry in it and read it back, before it replaces the target.
    const std::string work = NewTemporaryPath(target);
    std::int32_t header = -1;
    Status status = SearchMpqHeader(fs, target, header);
    std::string from = header >= 0 ? target : "";
    if (status && header < 0) {
        status = NewArchiveBasis(fs, options.basis, from);
    }
    if (status && !from.empty()) {
        status = CopyFileContents(fs, from, work, Durability::Unflushed);
    } else if (status) {
        fs.WatchTemporary(work); // the helper makes a new archive there
    }
    if (status) {
        // The control reads the entry back from the finished copy and compares it.
        status = mpq.ArchiveStoreEntry(work, kScenarioEntry, chunk);
    }
    if (status) {
        status = fs.SyncFile(work);
    }
    // Asked after a failure too: a target another program replaced while its copy was made can
    // make the copy fail to take the entry, and then the change is the reason worth naming.
    if (options.mayReplace) {
        if (Status may = options.mayReplace(); !may) {
            status = may;
        }
    }
    if (!status) {
        (void)fs.Remove(work); // also forgets a temporary that was never made
        return status;
    }
    return CommitReplacement(fs, work, target);
}

} // namespace

bool IsChunkFileName(const std::string& path) {
    return EndsWithIgnoringCase(path, ".chk");
}

ReadResult ReadSects(FileSystem& fs, ArchiveControl& mpq, const std::string& FileName,
                     SectionList& sects) {
    ReadResult result;
    if (Status regular = CheckReadableFile(fs, FileName); !regular) {
        result.status = CouldNotOpen(FileName, regular.reason());
        return result;
    }
    std::int32_t header = -1;
    if (Status searched = SearchMpqHeader(fs, FileName, header); !searched) {
        result.status = CouldNotOpen(FileName, searched.reason());
        return result;
    }
    if (header < 0) {
        std::string chunk;
        if (Status status = ReadWholeFile(fs, FileName, chunk); !status) {
            result.status = CouldNotOpen(FileName, status.reason());
            return result;
        }
        result.chunkLength = chunk.size();
        sects.SplitSects(std::move(chunk));
    } else {
        bool has = false;
        std::string chunk;
        if (Status status = mpq.ArchiveReadFileIfPresent(FileName, kScenarioEntry, has, chunk);
            !status) {
            result.status = CouldNotOpen(FileName, status.reason());
            return result;
        }
        if (!has) {
            result.noScenarioEntry = true;
            result.status = CouldNotOpen(FileName, std::string("the archive holds no \"") +
                                                       kScenarioEntry + "\"");
            return result;
        }
        result.chunkLength = chunk.size();
        result.fromArchive = true;
        sects.SplitSects(std::move(chunk));
    }
    return result;
}

bool FileHoldsChunk(FileSystem& fs, ArchiveControl& mpq, const std::string& FileName,
                    const std::string& chunk) {
    if (IsChunkFileName(FileName)) {
        // A raw file of another length cannot hold the bytes: no need to read it.
        std::unique_ptr<ReadableFile> file;
        if (!fs.OpenForReading(FileName, file) || file->Length() != chunk.size()) {
            return false;
        }
    }
    SectionList held;
    const ReadResult read = ReadSects(fs, mpq, FileName, held);
    if (!read.status || read.fromArchive == IsChunkFileName(FileName)) {
        return false;
    }
    const std::string* bytes = held.UnchangedChunk();
    return bytes != nullptr && *bytes == chunk;
}

Status WriteChunkBytes(FileSystem& fs, ArchiveControl& mpq, const std::string& FileName,
                       const std::string& chunk, const SaveOptions& options) {
    if (FileName.empty()) {
        return CouldNotSave(FileName, "no file name was given");
    }
    if (fs.IsFolder(FileName)) {
        return CouldNotSave(FileName, "it is a folder");
    }
    // A link is followed, so the file it names is replaced and the link kept.
    const std::string target = fs.ResolveLinks(FileName);
    const Status status =
        IsChunkFileName(FileName)
            ? ReplaceFileSafely(fs, target, chunk, Permissions::AsTarget, options.mayReplace)
            : WriteArchive(fs, mpq, target, chunk, options);
    return status ? status : CouldNotSave(FileName, status.reason());
}

Status WriteSects(FileSystem& fs, ArchiveControl& mpq, const std::string& FileName,
                  const SectionList& sects, const SaveOptions& options) {
    // An unchanged list is written from the bytes it holds, without a second copy of them.
    if (const std::string* unchanged = sects.UnchangedChunk()) {
        return WriteChunkBytes(fs, mpq, FileName, *unchanged, options);
    }
    return WriteChunkBytes(fs, mpq, FileName, sects.JoinSects(), options);
}

} // namespace tessary
