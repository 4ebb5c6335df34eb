/*
 * Keeps a short list of file paths in numbered registry values. WithRecentFile and
 * WithoutRecentFile work on plain vectors, ReadRecentFiles and WriteRecentFiles move the list
 * between vector and registry, and AddRecentFile and RemoveRecentFile chain the two.
 */
#include "settings/recent_files.h"

#include "settings/reg_access.h"
#include "settings/startup_settings.h"

#include <algorithm>

namespace tessary {

std::string RecentFileValueName(std::size_t slot) {
    return "RecentFile" + std::to_string(slot);
}

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
    // Dropping the old entry first keeps a reopened file from pushing another out: A, B, C with C
    // added becomes C, A, B. A ninth path makes the list nine long for a moment, then the oldest
    // is cut.
    list = WithoutRecentFile(std::move(list), path);
    list.insert(list.begin(), path);
    if (list.size() > kRecentFileCount) {
        list.resize(kRecentFileCount);
    }
    return list;
}

std::vector<std::string> WithoutRecentFile(std::vector<std::string> list, const std::string& path) {
    // Paths are compared byte for byte, so spellings that differ in letter case are separate
    // entries.
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    return list;
}

std::vector<std::string> ReadRecentFiles(Registry& registry) {
    std::vector<std::string> list;
    for (std::size_t slot = 1; slot <= kRecentFileCount; ++slot) {
        const std::string path =
            GetRegValue(registry, SettingsValuePath(RecentFileValueName(slot)), "");
        // A list edited by hand may hold gaps or the same file twice.
        if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end()) {
            list.push_back(path);
        }
    }
    return list;
}

void WriteRecentFiles(Registry& registry, const std::vector<std::string>& list) {
    CreateRegKey(registry, SettingsKey);
    for (std::size_t slot = 1; slot <= kRecentFileCount; ++slot) {
        SetRegValue(registry, SettingsValuePath(RecentFileValueName(slot)),
                    slot <= list.size() ? list[slot - 1] : std::string());
    }
}

void AddRecentFile(Registry& registry, const std::string& path) {
    WriteRecentFiles(registry, WithRecentFile(ReadRecentFiles(registry), path));
}

void RemoveRecentFile(Registry& registry, const std::string& path) {
    const std::vector<std::string> before = ReadRecentFiles(registry);
    const std::vector<std::string> after = WithoutRecentFile(before, path);
    // Nothing is written when the path was not listed, so gaps and duplicates that reading skipped
    // stay in the store.
    if (after != before) {
        WriteRecentFiles(registry, after);
    }
}

} // namespace tessary
