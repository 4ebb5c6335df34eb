#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::game_storage {

// `text` with A to Z made lower case, as the storage's names are matched; other bytes are kept.
std::string LowerAscii(std::string_view text);

// What .build.info at the game's root says of the installed build (the active line).
struct BuildInfo {
    std::string buildKey; // 16 bytes: names the build configuration under Data/config
    std::string version;  // as the file gives it, e.g. "1.23.10.12345"; may be empty
    std::string product;  // e.g. "s1"; may be empty
};

// A table of '|'-separated fields whose first line names them ("Build Key!HEX:16|...").
// Throws StorageFault naming `file` when the header, the build key or a line is wrong.
BuildInfo ParseBuildInfo(std::string_view text, std::string_view file);

// A configuration file of Data/config: "name = value value ..." lines; '#' starts a comment.
using ConfigValues = std::map<std::string, std::vector<std::string>>;
ConfigValues ParseConfig(std::string_view text);

// The path of the configuration file that `key` (16 bytes) names: "Data/config/ab/cd/abcd...".
std::string ConfigPath(std::string_view key);

// One line of the root list: a file's name in the storage and its content key (16 bytes).
struct RootEntry {
    std::string name;
    std::string contentKey;
};

// The root list of this game: one "name|content key in hex" line per file (further fields are
// ignored, as are blank lines and lines starting with '#'). Throws StorageFault naming `file`
// and the line when a line has no valid key.
std::vector<RootEntry> ParseRootList(std::string_view text, std::string_view file);

} // namespace tessary::game_storage
