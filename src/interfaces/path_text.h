#pragma once

#include <string>

namespace tessary {

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The folder with a separator appended unless it already ends in one.
inline std::string WithTrailingSeparator(const std::string& folder) {
    if (!folder.empty() && (folder.back() == PathSeparator || folder.back() == '/')) {
        return folder;
    }
    return folder + PathSeparator;
}

// A folder joined with a file or folder name: one separator between them, never two.
inline std::string JoinPath(const std::string& folder, const std::string& name) {
    return WithTrailingSeparator(folder) + name;
}

} // namespace tessary
