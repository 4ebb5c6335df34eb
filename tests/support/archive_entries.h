#pragma once

#include "interfaces/status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessary::test {

// One entry of an MPQ archive as the archive format stores it.
struct ArchiveEntryInfo {
    std::string name;
    std::uint32_t size = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t flags = 0;  // the archive format's entry flags (0x100: PKWARE implode)
    std::uint32_t locale = 0; // the language the entry is stored under (0: neutral)
};

// Every entry of the archive, as tessary-test-list-entries lists it, so that a test can check
// what a save kept. The scenario entry appears under its name even when the archive's list file
// omits it; entries whose names the archive does not know appear under the archive library's
// stand-in names.
Status ListArchiveEntries(const std::string& archive, std::vector<ArchiveEntryInfo>& entries);

} // namespace tessary::test
