#pragma once

#include "interfaces/archive_control.h"

#include <map>
#include <string>

namespace tessary::test {

// An archive control over a toy archive format (a valid MPQ header followed by named entries),
// so scenario reading and writing can be tested without the real archive helper.
class FakeArchiveControl : public ArchiveControl {
public:
    // Not ready only as the real control can be: its helper is missing.
    Status ArchiveReady() override;
    Status ArchiveReadFileIfPresent(const std::string& archive, const std::string& entry, bool& has,
                                    std::string& bytes) override;
    Status ArchiveStoreEntry(const std::string& archive, const std::string& entry,
                             std::string_view bytes) override;

    static std::string Build(const std::map<std::string, std::string>& entries);
    static bool Parse(const std::string& bytes, std::map<std::string, std::string>& entries);

    bool helperMissing = false;
    std::string helperPath = "/opt/tessary/tessary-archive-helper";
    bool failAdd = false;
    bool corruptAdd = false;  // stores different bytes than asked
    bool outOfMemory = false; // reading an entry throws std::bad_alloc, as a huge one would
    int adds = 0;
};

} // namespace tessary::test
