#include "tileset/archive_tileset_source.h"

#include "interfaces/path_text.h"
#include "tileset/folder_name_match.h"

#include <iterator>

namespace tessary {

ArchiveTilesetSource::ArchiveTilesetSource(FileSystem& fileSystem, ArchiveControl& archives,
                                           const std::string& gameFolder)
    : fileSystem_(fileSystem), control_(archives), gameFolder_(gameFolder) {
    for (const char* archive : kClassicGameArchives) {
        Status listed;
        const std::string found =
            FindNameFoldingCase(fileSystem, gameFolder, archive, FolderEntry::Kind::File, listed);
        if (!found.empty()) {
            archives_.push_back(JoinPath(gameFolder, found));
        }
    }
}

std::string ArchiveTilesetSource::Describe() const {
    return "the game archives in \"" + gameFolder_ + "\"";
}

Status ArchiveTilesetSource::ReadTilesetFile(const std::string& name, const std::string& ending,
                                             TilesetFile& file) {
    file = {};
    // The extended megatiles came with the newer edition, which keeps no classic archives:
    // asking for them would only cost each archive a trip to the helper.
    if (ending == "vx4ex") {
        return Status::Ok();
    }
    if (name != heldName_) {
        if (Status read = ReadAllFiles(name); !read) {
            return read;
        }
    }
    const auto held = held_.find(ending);
    if (held != held_.end()) {
        // Handed on, not kept: a tileset's files are held only while it is read.
        file = std::move(held->second);
        held_.erase(held);
        return Status::Ok();
    }
    if (absent_.count(ending) != 0) {
        return Status::Ok(); // looked for with the others, and in no archive
    }
    // Another kind of file, or one asked for a second time.
    return ReadOneFile(name, ending, file);
}

Status ArchiveTilesetSource::ReadAllFiles(const std::string& name) {
    held_.clear();
    absent_.clear();
    heldName_.clear();
    std::vector<std::string> endings(std::begin(kTilesetEndings), std::end(kTilesetEndings));
    std::map<std::string, TilesetFile> found;
    for (const std::string& archive : archives_) {
        std::vector<std::string> entries;
        for (const std::string& ending : endings) {
            entries.push_back(EntryName(name, ending));
        }
        if (Status checked = CheckArchive(archive, "the " + name + " tileset"); !checked) {
            return checked;
        }
        std::vector<ArchiveEntryRead> read;
        // A damaged archive may claim gigabytes for an entry: refused before it is read.
        if (Status status =
                control_.ArchiveReadFilesIfPresent(archive, entries, kMaxTilesetFileBytes, read);
            !status) {
            return Status::Fail("The game archive \"" + archive + "\" could not be read (the " +
                                name + " tileset): " + status.reason() + ".");
        }
        std::vector<std::string> missing;
        for (std::size_t i = 0; i < endings.size(); ++i) {
            if (!read[i].has) {
                missing.push_back(endings[i]);
                continue;
            }
            TilesetFile& file = found[endings[i]];
            if (Status fits = Take(archive, entries[i], read[i].bytes, file); !fits) {
                return fits;
            }
        }
        endings = std::move(missing);
        if (endings.empty()) {
            break;
        }
    }
    held_ = std::move(found);
    absent_ = std::set<std::string>(endings.begin(), endings.end());
    heldName_ = name;
    return Status::Ok();
}

Status ArchiveTilesetSource::ReadOneFile(const std::string& name, const std::string& ending,
                                         TilesetFile& file) {
    const std::string entry = EntryName(name, ending);
    for (const std::string& archive : archives_) {
        if (Status checked = CheckArchive(archive, entry); !checked) {
            return checked;
        }
        bool has = false;
        std::string bytes;
        if (Status read = control_.ArchiveReadFileIfPresent(archive, entry, has, bytes); !read) {
            return Status::Fail("The game archive \"" + archive + "\" could not be read (" + entry +
                                "): " + read.reason() + ".");
        }
        if (has) {
            return Take(archive, entry, bytes, file);
        }
    }
    return Status::Ok();
}

Status ArchiveTilesetSource::CheckArchive(const std::string& archive,
                                          const std::string& what) const {
    std::unique_ptr<ReadableFile> file;
    if (Status opened = fileSystem_.OpenForReading(archive, file); !opened) {
        return Status::Fail("The game archive \"" + archive + "\" could not be read (" + what +
                            "): " + opened.reason() + ".");
    }
    return Status::Ok();
}

std::string ArchiveTilesetSource::EntryName(const std::string& name, const std::string& ending) {
    return "tileset\\" + name + "." + ending;
}

Status ArchiveTilesetSource::Take(const std::string& archive, const std::string& entry,
                                  std::string& bytes, TilesetFile& file) {
    file.where = entry + " in \"" + archive + "\"";
    if (bytes.size() > kMaxTilesetFileBytes) {
        return Status::Fail(file.where + " is " + std::to_string(bytes.size()) +
                            " bytes, larger than any tileset file (at most " +
                            std::to_string(kMaxTilesetFileBytes) + ").");
    }
    file.found = true;
    file.bytes = std::move(bytes);
    return Status::Ok();
}

} // namespace tessary
