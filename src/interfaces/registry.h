#pragma once

#include "interfaces/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessary {

// The predefined root keys a registry path can name.
enum class RegRoot {
    None, // a root name that selects no key: every call made with it fails
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    CurrentConfig,
    DynData,
};

using RegHandle = std::uint64_t; // 0 is "no key"

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegDword = 4;

inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;
inline constexpr std::uint32_t kKeyCreateSubKey = 0x0004;

// One step of a batch of changes: a key to create with every missing level above it, or a
// value to store into a key that exists (a value for a missing key is left out).
struct RegChange {
    enum class Kind { CreateKey, SetValue };
    Kind kind = Kind::SetValue;
    RegRoot root = RegRoot::None;
    std::string keyPath;
    std::string name;
    std::uint32_t type = 0;
    std::string data; // a REG_SZ's terminating zero byte included
};

// The registry calls the value access is built on, in the platform's own terms: keys are
// opened and closed within one call, data are byte strings.
class Registry {
public:
    virtual ~Registry() = default;
    // Opens an existing key (an empty subKey names the root itself); 0 on failure.
    virtual RegHandle OpenKey(RegRoot root, const std::string& subKey, std::uint32_t access) = 0;
    // Opens a key, creating every missing level first; 0 on failure.
    virtual RegHandle CreateKey(RegRoot root, const std::string& subKey, std::uint32_t access) = 0;
    // Queries a value. With `data` null only `type` and `size` (bytes) are reported; otherwise
    // up to `size` bytes are placed in *data and `size` becomes the number placed.
    // False when the value cannot be queried (then type and size are 0).
    virtual bool QueryValue(RegHandle key, const std::string& name, std::uint32_t& type,
                            std::string* data, std::uint32_t& size) = 0;
    // Stores `data` (already including a REG_SZ's terminating zero byte) under `name`.
    virtual bool SetValue(RegHandle key, const std::string& name, std::uint32_t type,
                          const std::string& data) = 0;
    virtual void CloseKey(RegHandle key) = 0;

    // Makes the changes in their order, as one change where the store can: a store file waits
    // for its lock once and replaces the file once, so every change is stored or none is. By
    // default (the system's registry) they are made one call at a time, stopping at the first
    // that fails. A failure says why, naming the store.
    virtual Status Apply(const std::vector<RegChange>& changes);

    // A sentence for the user about the store itself (a damaged file kept aside, a place that
    // is not a file of ours), each such event once; empty when there is nothing to tell.
    virtual std::string TakeStoreNotice() { return {}; }
};

} // namespace tessary
