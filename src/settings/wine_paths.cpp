#include "settings/wine_paths.h"

#include "interfaces/path_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tessary {

namespace {

// One character of a UTF-8 name, with the letter case Windows ignores folded away: ASCII,
// Latin-1, Greek and Cyrillic capitals become small letters. Bytes that are no UTF-8 stand
// for themselves.
char32_t NextFolded(const std::string& name, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(name[i]); };
    const unsigned char first = byte(at);
    char32_t c = first;
    std::size_t length = 1;
    if (first >= 0xC2 && first <= 0xDF && at + 1 < name.size() && (byte(at + 1) & 0xC0) == 0x80) {
        c = (static_cast<char32_t>(first & 0x1F) << 6) | (byte(at + 1) & 0x3F);
        length = 2;
    } else if (first < 0x80) {
        c = static_cast<char32_t>(std::tolower(first));
    } else {
        c = 0x110000 + first; // any other byte: compared as it is
    }
    at += length;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    return c;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (NextFolded(a, i) != NextFolded(b, j)) {
            return false;
        }
    }
    return i == a.size() && j == b.size();
}

} // namespace

std::optional<std::string> FindFolderIgnoringCase(const FileSystem& fileSystem,
                                                  const std::string& folder,
                                                  const std::string& level) {
    const std::string exact = JoinPath(folder, level);
    if (fileSystem.IsFolder(exact)) {
        return exact;
    }
    std::vector<std::string> entries = fileSystem.ListFolder(folder);
    // The same folder on every run when two names differ in case alone.
    std::sort(entries.begin(), entries.end());
    for (const std::string& entry : entries) {
        if (SameIgnoringCase(entry, level) && fileSystem.IsFolder(JoinPath(folder, entry))) {
            return JoinPath(folder, entry);
        }
    }
    return std::nullopt;
}

std::optional<std::string> FindFoldersIgnoringCase(const FileSystem& fileSystem,
                                                   const std::string& folder,
                                                   const std::vector<std::string>& levels) {
    std::optional<std::string> found = folder;
    for (const std::string& level : levels) {
        found = FindFolderIgnoringCase(fileSystem, *found, level);
        if (!found) {
            break;
        }
    }
    return found;
}

std::optional<std::string> LinuxFolderInWinePrefix(const FileSystem& fileSystem,
                                                   const std::string& prefix,
                                                   const std::string& windowsPath) {
    if (windowsPath.size() < 2 || windowsPath[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(windowsPath[0]))) {
        return std::nullopt;
    }
    const std::string drive =
        std::string(1,
                    static_cast<char>(std::tolower(static_cast<unsigned char>(windowsPath[0])))) +
        ":";
    const std::string link = JoinPath(JoinPath(prefix, "dosdevices"), drive);
    // The link is usually relative ("../drive_c"); the folder is shown without the detour.
    const std::string root =
        std::filesystem::path(fileSystem.ResolveLinks(link)).lexically_normal().string();
    if (!fileSystem.IsFolder(root)) {
        return std::nullopt;
    }
    std::vector<std::string> levels;
    std::size_t start = 2;
    while (start <= windowsPath.size()) {
        std::size_t end = windowsPath.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = windowsPath.size();
        }
        const std::string level = windowsPath.substr(start, end - start);
        start = end + 1;
        if (level == "..") {
            if (!levels.empty()) {
                levels.pop_back();
            }
        } else if (!level.empty() && level != ".") {
            levels.push_back(level);
        }
    }
    return FindFoldersIgnoringCase(fileSystem, root, levels);
}

} // namespace tessary
