#pragma once

#include "interfaces/registry.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tessary {

// The last files opened, newest first, as the File menu lists them. Each sits in a value of
// its own under the program's settings key, "RecentFile1" (the newest) to "RecentFile8"; an
// empty or missing value is no entry. The store is read afresh for every change, so two
// running copies add to one list.
inline constexpr std::size_t kRecentFileCount = 8;

std::string RecentFileValueName(std::size_t slot); // slot 1 to kRecentFileCount

// The list with `path` at the front, an earlier entry of the same path dropped, at most
// kRecentFileCount long.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path);
std::vector<std::string> WithoutRecentFile(std::vector<std::string> list, const std::string& path);

std::vector<std::string> ReadRecentFiles(Registry& registry);
// Creates the settings key when needed; slots past the list's end are emptied.
void WriteRecentFiles(Registry& registry, const std::vector<std::string>& list);

// Read, change and write back.
void AddRecentFile(Registry& registry, const std::string& path);
void RemoveRecentFile(Registry& registry, const std::string& path);

} // namespace tessary
