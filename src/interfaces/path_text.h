#pragma once

#include <string>

namespace tessary {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The folder with a separator appended unless it already ends in one.
inline std::string WithTrailingSeparator(const std::string& folder) {
    if (!folder.empty() && (folder.back() == kPathSeparator || folder.back() == '/')) {
        return folder;
    }
    return folder + kPathSeparator;
}

// A folder joined with a file or folder name: one separator between them, never two.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
    return WithTrailingSeparator(folder) + name;
}

// A path's separators: on Windows both "\\" and "/" separate folders.
inline bool IsPathSeparator(char c) {
    return c == '/' || c == kPathSeparator;
}

// The folder part of a path, without its last separator ("" when the path names no folder).
// Byte strings throughout, so a path in any encoding comes back exactly as it went in.
inline std::string FolderOf(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !IsPathSeparator(path[end - 1])) {
        --end;
    }
    if (end == 0) {
        return {};
    }
    // A root keeps its separator ("/", "C:\\").
    std::size_t folderEnd = end - 1;
    while (folderEnd > 0 && IsPathSeparator(path[folderEnd - 1])) {
        --folderEnd;
    }
    if (folderEnd == 0 || (folderEnd == 2 && path[1] == ':' && kPathSeparator == '\\')) {
        return path.substr(0, folderEnd + 1);
    }
    return path.substr(0, folderEnd);
}

// The last part of a path: the file's own name.
inline std::string FileNameOf(const std::string& path) {
    std::size_t start = path.size();
    while (start > 0 && !IsPathSeparator(path[start - 1])) {
        --start;
    }
    return path.substr(start);
}

} // namespace tessary
