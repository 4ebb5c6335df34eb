#pragma once

#include "interfaces/file_system.h"

#include <optional>
#include <string>
#include <vector>

namespace tessary {

// The folder `level` names inside `folder` as Windows would find it: the entry of that exact
// name, else one whose name differs only in letter case ("maps" finds "Maps"). nullopt when
// no such folder is there.
std::optional<std::string> FindFolderIgnoringCase(const FileSystem& fileSystem,
                                                  const std::string& folder,
                                                  const std::string& level);

// The folder `levels` name one below the other under `folder`, each found as above.
std::optional<std::string> FindFoldersIgnoringCase(const FileSystem& fileSystem,
                                                   const std::string& folder,
                                                   const std::vector<std::string>& levels);

// The Linux path of the folder a Windows path ("C:\Program Files\StarCraft") names inside a
// Wine prefix: its drive through the prefix's "dosdevices" link of that letter ("c:" to
// "drive_c", "z:" to "/"), then each level found as Windows would. nullopt for a path without
// a drive letter, a drive the prefix does not have (or whose link leads nowhere), or a folder
// that is not there.
std::optional<std::string> LinuxFolderInWinePrefix(const FileSystem& fileSystem,
                                                   const std::string& prefix,
                                                   const std::string& windowsPath);

} // namespace tessary
