#include "game_storage/game_storage.h"

#include "game_storage/byte_fields.h"
#include "game_storage/encoding_table.h"
#include "game_storage/storage_fault.h"

#include <set>

namespace tessary::game_storage {

namespace {

constexpr const char* kBuildInfoPath = ".build.info";
constexpr const char* kDataFolder = "Data/data";
constexpr std::size_t kMaxTextFileBytes = std::size_t{1} << 20;
constexpr std::size_t kKeySize = 16;

// The encoded key of a configuration line "name = key" or "name = content-key encoded-key".
std::string ConfigKey(const ConfigValues& config, const std::string& name, std::size_t which,
                      const std::string& file) {
    const auto found = config.find(name);
    if (found == config.end() || found->second.size() <= which) {
        throw StorageFault(file, "the build configuration",
                           "has no " + std::string(which == 0 ? "" : "encoded ") + "key for \"" +
                               name + "\"");
    }
    std::string key;
    if (!FromHex(found->second[which], key) || key.size() != kKeySize) {
        throw StorageFault(file, "the build configuration",
                           "the key for \"" + name + "\" is not 32 hexadecimal digits");
    }
    return key;
}

} // namespace

bool LooksLikeGameStorage(StorageFiles& files) {
    return files.Exists(kBuildInfoPath) && files.Exists(kDataFolder);
}

GameStorage::GameStorage(StorageFiles& files, Inflater inflate) {
    build_ = ParseBuildInfo(files.ReadWhole(kBuildInfoPath, "the build list", kMaxTextFileBytes),
                            kBuildInfoPath);
    const std::string configPath = ConfigPath(build_.buildKey);
    if (!files.Exists(configPath)) {
        throw StorageFault(configPath, "the build configuration that .build.info names",
                           "there is no such file");
    }
    const ConfigValues config =
        ParseConfig(files.ReadWhole(configPath, "the build configuration", kMaxTextFileBytes));
    const std::string rootContentKey = ConfigKey(config, "root", 0, configPath);
    const std::string encodingKey = ConfigKey(config, "encoding", 1, configPath);

    const StorageRecords records(files, std::move(inflate));
    const std::string encoding =
        records.Read(encodingKey, "the encoding table", "the build configuration " + configPath);
    const std::string encodingFile = records.DataFileOf(encodingKey);
    const auto rootKeys = FindEncodedKeys(encoding, encodingFile, {rootContentKey});
    if (rootKeys.empty()) {
        throw StorageFault(encodingFile, "the encoding table",
                           "does not list the root list's content key " + ToHex(rootContentKey) +
                               " that " + configPath + " gives");
    }
    const std::string rootText =
        records.Read(rootKeys.begin()->second, "the root list", "the encoding table");
    const std::vector<RootEntry> root =
        ParseRootList(rootText, records.DataFileOf(rootKeys.begin()->second));

    std::map<std::string, std::string> contentKeys; // storage name: content key
    for (const RootEntry& entry : root) {
        if (ParseTilesetFileName(entry.name)) {
            contentKeys.emplace(entry.name, entry.contentKey);
        }
    }
    std::set<std::string> wanted;
    for (const auto& [name, key] : contentKeys) {
        wanted.insert(key);
    }
    const auto encodedKeys = FindEncodedKeys(encoding, encodingFile, wanted);
    for (const auto& [name, key] : contentKeys) {
        // A tileset file whose content the encoding table does not list is not in the storage
        // (a partial installation), so it is not offered.
        if (const auto found = encodedKeys.find(key); found != encodedKeys.end()) {
            encodedKeys_.emplace(name, found->second);
            tilesets_.Offer(name);
        }
    }
}

std::optional<std::pair<std::string, std::string>>
GameStorage::Locate(std::string_view shortName) const {
    const auto storageName = tilesets_.StorageName(shortName);
    if (!storageName) {
        return std::nullopt;
    }
    return std::make_pair(*storageName, encodedKeys_.at(*storageName));
}

} // namespace tessary::game_storage
