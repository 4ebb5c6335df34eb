#include "game_view/game_terrain.h"

#include "interfaces/no_archive_control.h"
#include "tileset/tileset_loader.h"

#include <vector>

namespace tessary {

namespace {

std::string NotFoundReason(const GameDataFolderLookup& lookup) {
    return std::string("No game data was found: ") +
           (lookup.chosen ? "the folder chosen, \"" + lookup.folder + "\","
                          : "the game's folder \"" + lookup.folder + "\"") +
           " is not there.";
}

} // namespace

GameTerrain::GameTerrain(FileSystem& fileSystem, ArchiveControl& archives, Registry* registry,
                         const ProcessEnvironment* environment)
    : fileSystem_(fileSystem), archives_(archives), registry_(registry), environment_(environment) {
}

GameTerrain::~GameTerrain() = default;

void GameTerrain::Reload(bool again) {
    if (registry_ == nullptr || environment_ == nullptr) {
        if (!opened_) {
            Open({}, false, "No game data was given.", again);
        }
        return;
    }
    const GameDataFolderLookup lookup = FindGameDataFolder(*registry_, *environment_, fileSystem_);
    Open(lookup.folder, lookup.found, NotFoundReason(lookup), again);
}

void GameTerrain::UseFolder(const std::string& folder) {
    Open(folder, true, {}, true);
}

void GameTerrain::Open(const std::string& folder, bool found, const std::string& notFoundReason,
                       bool again) {
    const std::string inUse = found ? folder : std::string();
    if (opened_ && !again && inUse == folder_) {
        const bool stillReadable = found && data_ != nullptr && data_->source != nullptr;
        const bool stillMissing = !found && summary_ == notFoundReason;
        if (stillReadable || stillMissing) {
            return;
        }
    }
    opened_ = true;
    ++generation_;
    folder_ = inUse;
    // The library reads through the data's source: it goes first.
    library_.reset();
    data_.reset();
    if (!found) {
        summary_ = notFoundReason;
        library_ = std::make_unique<TilesetLibrary>(nullptr, summary_);
        return;
    }
    data_ = std::make_unique<GameData>(OpenGameData(fileSystem_, archives_, folder));
    summary_ = data_->summary;
    library_ = std::make_unique<TilesetLibrary>(data_->source.get(), summary_);
}

TerrainChoice GameTerrain::ChooseFor(std::uint32_t era) {
    if (!opened_) {
        Reload();
    }
    TerrainChoice choice;
    std::string reason;
    choice.tileset = library_->ForEra(era, reason);
    if (choice.tileset != nullptr) {
        choice.line = "The tiles are drawn as the game draws them, from the " +
                      choice.tileset->name + " tileset of the game data in \"" + folder_ + "\".";
    } else {
        choice.line = "The tiles are drawn in the colours of their values. " + reason + " ";
        choice.line += kHowToFindGameData;
    }
    return choice;
}

std::string NoGameDataLine() {
    std::string line = "The tiles are drawn in the colours of their values. ";
    line += kHowToFindGameData;
    return line;
}

std::string GameDataNote(FileSystem& fileSystem, ArchiveControl* archives,
                         const GameDataFolderLookup& lookup) {
    if (!lookup.found) {
        return NotFoundReason(lookup);
    }
    NoArchiveControl none;
    GameData data = OpenGameData(fileSystem, archives != nullptr ? *archives : none, lookup.folder);
    if (archives == nullptr && data.kind == GameDataKind::ClassicArchives) {
        return data.summary; // the archives found, which cannot be asked without the control
    }
    if (archives == nullptr && data.kind == GameDataKind::NewerStorage) {
        // Only the archive helper reads the storage, so without a control it is named, not read.
        return "The newer edition's data storage is in \"" + lookup.folder +
               "\"; its tilesets are read through the archive helper.";
    }
    return DescribeGameData(data);
}

} // namespace tessary
