/*
 * Finds the game's maps folder by trying sources in turn. FindGameMapsFolder takes the stored
 * install path first; only when that is empty does it search the Wine prefix, through the path in
 * the prefix's registry text and then through fixed folders on its drive C. A source that yields
 * nothing returns an empty value rather than an error, so the search moves on, ending at the
 * default path.
 */
#include "settings/game_maps_folder.h"

#include "interfaces/path_text.h"
#include "settings/reg_access.h"
#include "settings/startup_settings.h"
#include "settings/wine_paths.h"
#include "settings/wine_registry_text.h"

#include <memory>
#include <optional>
#include <vector>

namespace tessary {

namespace {

constexpr const char* kGameKey = "Software\\Blizzard Entertainment\\Starcraft";
constexpr const char* kGameKey32On64 = "Software\\Wow6432Node\\Blizzard Entertainment\\Starcraft";

// The install folder as a Linux path, when the prefix's registry names one that is there.
std::optional<std::string> InstallFolderFromWineRegistry(FileSystem& fileSystem,
                                                         const std::string& prefix) {
    const std::string text = ReadWineMachineRegistry(fileSystem, prefix);
    // The game is a 32-bit program: in a 64-bit prefix its values are under Wow6432Node.
    const std::vector<std::string> keys = IsWin64WineRegistry(text)
                                              ? std::vector<std::string>{kGameKey32On64, kGameKey}
                                              : std::vector<std::string>{kGameKey, kGameKey32On64};
    const std::optional<std::string> installPath =
        FindWineRegistryString(text, keys, "InstallPath");
    if (!installPath) {
        return std::nullopt;
    }
    return LinuxFolderInWinePrefix(fileSystem, prefix, *installPath);
}

std::optional<std::string> MapsFolderInWinePrefix(FileSystem& fileSystem,
                                                  const std::string& prefix) {
    if (const std::optional<std::string> install =
            InstallFolderFromWineRegistry(fileSystem, prefix)) {
        // An install folder without a maps folder inside does not end the search; the usual
        // folders are still tried.
        if (auto maps = FindFolderIgnoringCase(fileSystem, *install, "maps")) {
            return maps;
        }
    }
    // Where the game was copied into the prefix rather than installed.
    const std::string driveC = JoinPath(prefix, "drive_c");
    const std::vector<std::vector<std::string>> usualFolders{
        {"Program Files (x86)", "StarCraft", "maps"},
        {"Program Files", "StarCraft", "maps"},
        {"StarCraft", "maps"},
    };
    // The order decides: the first entry that is found wins, even if the game lies in several of
    // them.
    for (const std::vector<std::string>& levels : usualFolders) {
        if (auto maps = FindFoldersIgnoringCase(fileSystem, driveC, levels)) {
            return maps;
        }
    }
    return std::nullopt;
}

} // namespace

std::string ReadWineMachineRegistry(FileSystem& fileSystem, const std::string& prefix) {
    std::unique_ptr<ReadableFile> file;
    // Length is asked only once the open has succeeded. The limit of 64 MiB is inclusive and is
    // checked before the cast below, so the length fits std::size_t on a 32-bit build too.
    if (!fileSystem.OpenForReading(JoinPath(prefix, "system.reg"), file) ||
        file->Length() > kMaxWineRegistryBytes) {
        return {};
    }
    std::string text;
    if (!file->ReadAt(0, static_cast<std::size_t>(file->Length()), text)) {
        return {};
    }
    return text;
}

GameMapsFolderLookup FindGameMapsFolder(Registry& registry, const ProcessEnvironment& environment,
                                        FileSystem& fileSystem) {
    const std::string stored = GetRegValue(registry, kGameInstallPathValue, "");
    // A stored path wins even when its folder is gone: the prefix is then not searched and found
    // comes back false.
    if (stored.empty()) {
        if (const std::string prefix = environment.WinePrefix(); !prefix.empty()) {
            if (std::optional<std::string> maps = MapsFolderInWinePrefix(fileSystem, prefix)) {
                return {*maps, true};
            }
        }
    }
    const std::string folder =
        JoinPath(stored.empty() ? std::string(kDefaultGameInstallPath) : stored, "maps");
    // The folder is returned even when it is not there, so a caller must look at found before
    // relying on it.
    return {folder, fileSystem.IsFolder(WithTrailingSeparator(folder))};
}

} // namespace tessary
