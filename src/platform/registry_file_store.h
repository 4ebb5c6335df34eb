#pragma once

#include "settings/registry.h"

#include <map>
#include <string>

namespace tessary {

// The registry kept in one REGEDIT4 text file, for systems without a registry of their own.
// Nothing is cached: every call reads the file afresh. A change takes an exclusive lock on
// "<file>.lock", reads the file again, changes it and replaces it whole (a temporary file in
// the same folder, flushed to disk and renamed over it, mode 0600), so copies of the program
// running at the same time never lose each other's values. A file that cannot be parsed reads
// as empty; before the first change replaces it, it is kept as "<file>.bad" and a warning goes
// to standard error. A file that cannot be read at all is never replaced.
class RegistryFileStore : public Registry {
public:
    // A relative path is taken from the working folder at this moment.
    explicit RegistryFileStore(const std::string& path);

    const std::string& Path() const { return path_; }

    RegHandle OpenKey(RegRoot root, const std::string& subKey, std::uint32_t access) override;
    RegHandle CreateKey(RegRoot root, const std::string& subKey, std::uint32_t access) override;
    bool QueryValue(RegHandle key, const std::string& name, std::uint32_t& type, std::string* data,
                    std::uint32_t& size) override;
    bool SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                  const std::string& data) override;
    void CloseKey(RegHandle key) override;

private:
    struct OpenedKey {
        RegRoot root;
        std::string path;
        std::uint32_t access;
    };

    RegHandle Remember(RegRoot root, const std::string& path, std::uint32_t access);

    std::string path_;
    std::map<RegHandle, OpenedKey> opened_;
    RegHandle nextHandle_ = 1;
};

} // namespace tessary
