#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tessary::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// A fresh, writable copy of a file (the real maps may be read-only, and a copy of a read-only
// file is read-only too on Windows).
void CopyFileBytes(const std::string& from, const std::string& to);

// The folder of real scenario files, or empty when it is not there.
std::string MapsDir();
// Every scenario file of that folder, sorted by name.
std::vector<std::string> RealMaps();

} // namespace tessary::test
