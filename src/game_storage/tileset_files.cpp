#include "game_storage/tileset_files.h"

#include "game_storage/storage_texts.h"

#include <algorithm>

namespace tessary::game_storage {

namespace {

std::string Lowered(std::string_view text) {
    std::string lower = LowerAscii(text);
    std::replace(lower.begin(), lower.end(), '\\', '/');
    return lower;
}

} // namespace

std::optional<TilesetFileName> ParseTilesetFileName(std::string_view storageName) {
    std::string name = Lowered(storageName);
    TilesetFileName parsed;
    if (name.rfind("sd/", 0) == 0) {
        parsed.sd = true;
        name.erase(0, 3);
    }
    constexpr std::string_view kFolder = "tileset/";
    if (name.rfind(kFolder, 0) != 0) {
        return std::nullopt;
    }
    name.erase(0, kFolder.size());
    const std::size_t dot = name.rfind('.');
    // Control bytes would break the one line per file that the listing is made of, and no
    // tileset of the game has them.
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (dot == 0 || dot == std::string::npos || name.find('/') != std::string::npos || control) {
        return std::nullopt;
    }
    const std::string_view ending = std::string_view(name).substr(dot + 1);
    if (std::find(std::begin(kTilesetEndings), std::end(kTilesetEndings), ending) ==
        std::end(kTilesetEndings)) {
        return std::nullopt;
    }
    parsed.shortName = std::move(name);
    return parsed;
}

void TilesetFiles::Offer(const std::string& storageName) {
    const auto parsed = ParseTilesetFileName(storageName);
    if (!parsed) {
        return;
    }
    auto found = files_.find(parsed->shortName);
    if (found == files_.end()) {
        files_.emplace(parsed->shortName, std::make_pair(parsed->sd, storageName));
    } else if (parsed->sd && !found->second.first) {
        found->second = {true, storageName};
    }
}

std::optional<std::string> TilesetFiles::StorageName(std::string_view shortName) const {
    const auto found = files_.find(Lowered(shortName));
    if (found == files_.end()) {
        return std::nullopt;
    }
    return found->second.second;
}

std::vector<std::string> TilesetFiles::ShortNames() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : files_) {
        names.push_back(name);
    }
    return names;
}

} // namespace tessary::game_storage
