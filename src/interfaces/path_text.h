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

} // namespace tessary
