#pragma once

#include "interfaces/file_system.h"
#include "interfaces/process_environment.h"
#include "interfaces/registry.h"

#include <cstdint>
#include <string>

namespace tessary {

// A registry file larger than this is no registry Wine wrote for a user's prefix; it is not
// read at all.
inline constexpr std::uint64_t kMaxWineRegistryBytes = std::uint64_t{64} << 20;

struct GameMapsFolderLookup {
    std::string folder; // the folder the start-up kind "StarCraft maps folder" names
    bool found = false; // whether that folder is there
};

// The game's maps folder: the install folder the settings store holds, with "maps" joined to
// it. Where the store holds none and the system has a Wine prefix, the install folder the
// prefix's own registry holds, else one of the usual install folders of its drive C, each
// found with letter case folded as Windows would. Otherwise the default install folder
// "C:\Starcraft". The prefix is only ever read.
GameMapsFolderLookup FindGameMapsFolder(Registry& registry, const ProcessEnvironment& environment,
                                        FileSystem& fileSystem);

// The registry text Wine keeps for the machine in a prefix (its system.reg); empty when the
// file cannot be read, is no regular file (a FIFO is never waited on) or is larger than
// kMaxWineRegistryBytes.
std::string ReadWineMachineRegistry(FileSystem& fileSystem, const std::string& prefix);

} // namespace tessary
