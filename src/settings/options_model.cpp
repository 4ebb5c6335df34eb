/*
 * Holds the state of an options dialog between opening and acceptance. Load fills the chosen kind
 * and the folder text from the settings, SelectKind changes the kind alone, and Accept writes the
 * choices back and makes the folder the current one if it exists.
 */
#include "settings/options_model.h"

#include "scenario/byte_codec.h"
#include "scenario/path_text.h"
#include "settings/reg_access.h"

namespace tessary {

OptionsModel::OptionsModel(Registry& registry, ProcessEnvironment& environment,
                           const FileSystem& fileSystem)
    : registry_(registry), environment_(environment), fileSystem_(fileSystem) {}

std::string OptionsModel::FolderTextFor(StartupPathKind kind) const {
    switch (kind) {
    case LastOpenFolder:
        return environment_.WorkingFolder();
    case ApplicationFolder:
        return environment_.ApplicationFolder();
    case UserDefinedFolder:
        return ReadStartupPath(registry_, environment_);
    case StarCraftMapsFolder:
        // Leaving the switch here means a value outside the four kinds gets the maps folder as
        // well.
        break;
    }
    return GameMapsFolder(registry_);
}

void OptionsModel::Load(std::string& dialogFileName) {
    // Kept before the next line overwrites the caller's string, which carries the old name in and
    // the stored path out.
    oldFileName_ = dialogFileName;
    dialogFileName = ReadCaldrunPath(registry_, environment_);
    selected_ = ClampStartupPathKind(ReadStartupPathKind(registry_, StarCraftMapsFolder));
    folderText_ = FolderTextFor(selected_);
}

void OptionsModel::SelectKind(StartupPathKind kind) {
    // folderText_ is left alone here; Accept refreshes it, except for a user-defined folder.
    selected_ = kind;
}

void OptionsModel::Accept(const std::string& dialogFileName) {
    CreateRegKey(registry_, SettingsKey);
    SetRegValue(registry_, SettingsValuePath(CaldrunValueName), dialogFileName);
    SetRegValue(registry_, SettingsValuePath(StartupPathTypeValueName), NumToBytes(selected_, 0, 4),
                REG_DWORD_TYPE);
    // The typed text stays for a user-defined folder; the others are found afresh.
    if (selected_ != UserDefinedFolder) {
        folderText_ = FolderTextFor(selected_);
    }
    // A folder that is not there leaves the stored path and the current folder as they were,
    // though the file name and kind above are already written.
    if (fileSystem_.IsFolder(WithTrailingSeparator(folderText_))) {
        SetRegValue(registry_, SettingsValuePath(StartupPathValueName), folderText_);
        // Unlike start-up, the drive stays: a folder on another drive becomes that drive's
        // current folder only.
        environment_.ChangeFolder(folderText_);
    }
}

} // namespace tessary
