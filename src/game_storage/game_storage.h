#pragma once

#include "game_storage/blte_blocks.h"
#include "game_storage/storage_files.h"
#include "game_storage/storage_records.h"
#include "game_storage/storage_texts.h"
#include "game_storage/tileset_files.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::game_storage {

// Whether `folder` (as StorageFiles sees it) looks like the newer edition's storage: it has a
// .build.info and a Data/data folder.
bool LooksLikeGameStorage(StorageFiles& files);

// The newer edition's local storage, read only: .build.info, the build configuration, the index
// files, the encoding table and the root list are read when it is opened; each tileset file is
// then read from its record by the name and key Locate gives. Each step reads just its own bytes
// (an index entry's range of a data file, never the whole data file), so memory stays at about the
// largest file read. Every malformed part throws StorageFault with a line that names the file and
// the part.
class GameStorage {
public:
    GameStorage(StorageFiles& files, Inflater inflate);

    const BuildInfo& Build() const { return build_; }
    // The tileset files the storage holds, as "<name>.<ending>" in lower case, sorted.
    std::vector<std::string> TilesetFileNames() const { return tilesets_.ShortNames(); }
    // Where "<name>.<ending>" is: its name in the storage and its encoded key (16 bytes), with
    // which StorageRecords reads it without the encoding table and root list; or nothing.
    std::optional<std::pair<std::string, std::string>> Locate(std::string_view shortName) const;

private:
    BuildInfo build_;
    TilesetFiles tilesets_;
    // Storage name: encoded key, for the tileset files only.
    std::map<std::string, std::string> encodedKeys_;
};

} // namespace tessary::game_storage
