#pragma once

#include "interfaces/status.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessary {

// The name of the chunk data inside a scenario archive.
inline constexpr const char* kScenarioEntry = "staredit\\scenario.chk";

// What the newer edition's data storage in a game folder holds, as far as the terrain goes.
struct GameStorageListing {
    std::string product; // as the storage's build list gives it ("s1"); may be empty
    std::string version; // as the storage's build list gives it; may be empty
    std::vector<std::string> tilesetFiles; // "badlands.cv5" and so on, lower case, sorted
    // For each of tilesetFiles, what LoadFromGameStorage takes to read it.
    std::vector<std::string> fileReferences;
};

// One entry asked for: whether the archive holds it and, when it does, its bytes.
struct ArchiveEntryRead {
    bool has = false;
    std::string bytes;
};

// The MPQ archive control shared by every map window. Each operation either succeeds or
// reports why it failed; none may end the program.
class ArchiveControl {
public:
    virtual ~ArchiveControl() = default;

    // Ok when the control can work; otherwise why not, a sentence that names what does not
    // work and the system's reason.
    virtual Status ArchiveReady() = 0;

    // Whether the archive holds the entry and, when it does, its complete content in `bytes`:
    // the two questions of an open in one operation, which a control that pays for each
    // operation (a process start) answers at the price of one. The content arrives in a string
    // the caller can hand on without a copy; `bytes` changes only when `has` becomes true and
    // the operation succeeds.
    virtual Status ArchiveReadFileIfPresent(const std::string& archive, const std::string& entry,
                                            bool& has, std::string& bytes) = 0;
    // The same for several entries of one archive at once (a tileset's files): `read` gets one
    // element per entry, in order, and changes only when the operation succeeds. An entry of
    // more than `largest` bytes fails the operation (a control that can, before reading it). A
    // control that pays for each operation reads them all at the price of one.
    virtual Status ArchiveReadFilesIfPresent(const std::string& archive,
                                             const std::vector<std::string>& entries,
                                             std::uint64_t largest,
                                             std::vector<ArchiveEntryRead>& read) {
        std::vector<ArchiveEntryRead> all(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (Status status =
                    ArchiveReadFileIfPresent(archive, entries[i], all[i].has, all[i].bytes);
                !status) {
                return status;
            }
            if (all[i].bytes.size() > largest) {
                return Status::Fail("The entry \"" + entries[i] + "\" is " +
                                    std::to_string(all[i].bytes.size()) + " bytes, more than the " +
                                    std::to_string(largest) + " asked for at most");
            }
        }
        read = std::move(all);
        return Status::Ok();
    }
    // Stores `bytes` as the entry, replacing an earlier one and keeping every other entry; makes
    // a new archive when no file is at the archive path. Succeeds only when the finished
    // archive, opened afresh, gives back exactly `bytes` as the entry.
    virtual Status ArchiveStoreEntry(const std::string& archive, const std::string& entry,
                                     std::string_view bytes) = 0;

    // The newer edition's data storage in `gameFolder` (read only, by the same helper as the
    // archives, so a damaged storage cannot end the program): its build and tileset files.
    virtual Status ListGameStorage(const std::string& gameFolder, GameStorageListing& listing) {
        (void)gameFolder;
        (void)listing;
        return Status::Fail("This archive control does not read the newer edition's storage");
    }
    // The files of that storage that `references` (from its listing) name, at once: one element
    // of `files` per reference, empty where the storage does not hold the file.
    virtual Status LoadFromGameStorage(const std::string& gameFolder,
                                       const std::vector<std::string>& references,
                                       std::vector<std::optional<std::string>>& files) {
        (void)gameFolder;
        (void)references;
        (void)files;
        return Status::Fail("This archive control does not read the newer edition's storage");
    }
};

} // namespace tessary
