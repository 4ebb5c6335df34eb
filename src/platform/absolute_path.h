#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace tessary {

// `path` made absolute against the working folder; as it is when that cannot be done, and
// empty when it is empty.
inline std::string AbsolutePath(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.string();
}

} // namespace tessary
