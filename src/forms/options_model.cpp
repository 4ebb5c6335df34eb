#include "forms/options_model.h"

#include "interfaces/path_text.h"
#include "scenario/little_endian.h"
#include "settings/game_maps_folder.h"
#include "settings/reg_access.h"

namespace tessary {

namespace {

// Why a folder the user typed cannot be stored: `what` names the setting.
Status NotAFolder(FileSystem& fileSystem, const std::string& what, const std::string& folder) {
    return Status::Fail(
        "the " + what + " \"" + folder + "\" " +
        (fileSystem.FileExists(folder) ? "is a file, not a folder" : "does not exist"));
}

} // namespace

OptionsModel::OptionsModel(Registry& registry, ProcessEnvironment& environment,
                           FileSystem& fileSystem)
    : registry_(registry), environment_(environment), fileSystem_(fileSystem) {}

std::string OptionsModel::FindMapsFolder() {
    const GameMapsFolderLookup maps = FindGameMapsFolder(registry_, environment_, fileSystem_);
    mapsFolderNote_ = MapsFolderNoteText(maps);
    // A maps folder that is not there is the one under the default install folder
    // "C:\Starcraft" (or a stored one): on Windows where an install would put it, elsewhere a
    // Windows path that names nothing, so the box stays empty beside the note that says so.
    if (!maps.found && kPathSeparator != '\\') {
        return {};
    }
    return maps.folder;
}

std::string OptionsModel::FolderTextFor(StartupPathKind kind) {
    switch (kind) {
    case LastOpenFolder:
        return environment_.WorkingFolder();
    case ApplicationFolder:
        return environment_.ApplicationFolder();
    case UserDefinedFolder:
        return ReadStartupPath(registry_, environment_);
    case StarCraftMapsFolder:
        break;
    }
    return FindMapsFolder();
}

void OptionsModel::Load(std::string& dialogFileName) {
    oldFileName_ = dialogFileName;
    dialogFileName = ReadCaldrunPath(registry_, environment_);
    selected_ = ClampStartupPathKind(ReadStartupPathKind(registry_, StarCraftMapsFolder));
    folderText_ = FolderTextFor(selected_);
    if (selected_ != StarCraftMapsFolder) {
        (void)FindMapsFolder(); // for the note alone
    }
    gameDataText_ = GetRegValue(registry_, SettingsValuePath(kGameDataValueName), "");
}

GameDataFolderLookup OptionsModel::GameDataLookup() {
    if (gameDataText_.empty()) {
        return FindGameInstallFolder(registry_, environment_, fileSystem_);
    }
    return {gameDataText_, fileSystem_.IsFolder(WithTrailingSeparator(gameDataText_)), true};
}

void OptionsModel::SelectKind(StartupPathKind kind) {
    selected_ = kind;
}

Status OptionsModel::Accept(const std::string& dialogFileName) {
    // One batch: the store waits for its lock once, and stores all of it or none.
    std::vector<RegChange> changes{
        CreateRegKeyChange(SettingsKey),
        SetRegValueChange(SettingsValuePath(kCaldrunValueName), dialogFileName),
        SetRegValueChange(SettingsValuePath(kStartupPathTypeValueName),
                          little_endian::Bytes32(selected_), kRegDword),
    };
    // The typed text stays for a user-defined folder; the others are found afresh.
    if (selected_ != UserDefinedFolder) {
        folderText_ = FolderTextFor(selected_);
    }
    // An empty user-defined folder is stored as typed (it reads as none); an empty maps folder
    // is one that was not found.
    const bool isFolder = (!folderText_.empty() || selected_ == UserDefinedFolder) &&
                          fileSystem_.IsFolder(WithTrailingSeparator(folderText_));
    // A folder the user typed is what they asked for: one that is not there is refused, not
    // left out of what is stored.
    if (selected_ == UserDefinedFolder && !folderText_.empty() && !isFolder) {
        return NotAFolder(fileSystem_, "start-up folder", folderText_);
    }
    if (isFolder) {
        changes.push_back(SetRegValueChange(SettingsValuePath(kStartupPathValueName), folderText_));
    }
    // The game data folder is what the pictures are drawn from: one that is not there would
    // only fall back to the value colours later, with nobody told why.
    if (!gameDataText_.empty() && !fileSystem_.IsFolder(WithTrailingSeparator(gameDataText_))) {
        return NotAFolder(fileSystem_, "game data folder", gameDataText_);
    }
    changes.push_back(SetRegValueChange(SettingsValuePath(kGameDataValueName), gameDataText_));
    const Status stored = registry_.Apply(changes);
    if (isFolder) {
        // Unlike start-up, the drive stays: a folder on another drive becomes that drive's
        // current folder only. The settings are stored either way; a folder that cannot be
        // entered is reported by the next start-up, which is where it matters.
        (void)environment_.ChangeFolder(folderText_);
    }
    return stored;
}

std::string MapsFolderNoteText(const GameMapsFolderLookup& lookup) {
    return lookup.found ? "StarCraft maps folder: " + lookup.folder
                        : "No StarCraft maps folder was found.";
}

std::string SettingsNotSavedMessage(const Status& failure) {
    return "The settings were not saved: " + failure.reason() +
           ". The settings stored before are kept.";
}

} // namespace tessary
