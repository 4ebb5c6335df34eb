#pragma once

#include "interfaces/registry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessary {

// A registry location written as "ROOT\key\path\value"; an empty value name (a path ending in
// a backslash) names the key's unnamed value.
struct RegPathParts {
    RegRoot root = RegRoot::None;
    std::string keyPath;
    std::string valueName;
};
RegPathParts SplitRegPath(const std::string& path);

// The value's bytes (a REG_SZ without its terminating zero); the default when that is empty.
std::string GetRegValue(Registry& registry, const std::string& path,
                        const std::optional<std::string>& defaultValue = std::nullopt);
// Writes into an existing key only; never creates one. Reports nothing.
void SetRegValue(Registry& registry, const std::string& path, const std::string& data,
                 std::uint32_t type = kRegSz);
// Creates the key and every missing level above it. Reports nothing.
void CreateRegKey(Registry& registry, const std::string& path,
                  const std::optional<std::string>& value = std::nullopt,
                  std::uint32_t type = kRegSz);

// The same writes as steps of one batch, for Registry::Apply (the paths as above).
RegChange CreateRegKeyChange(const std::string& path);
RegChange SetRegValueChange(const std::string& path, const std::string& data,
                            std::uint32_t type = kRegSz);

// The program's own settings key.
inline constexpr const char* SettingsKey = "HKEY_CURRENT_USER\\Software\\Brenvik\\Tessary\\";

} // namespace tessary
