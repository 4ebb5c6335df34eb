#pragma once

#include "interfaces/archive_control.h"

namespace tessary {

// Stands in for the archive control where none is given: every operation fails, so archives
// are at most listed, never read or written.
class NoArchiveControl final : public ArchiveControl {
public:
    Status ArchiveReady() override { return Status::Fail("no archive control"); }
    Status ArchiveReadFileIfPresent(const std::string&, const std::string&, bool&,
                                    std::string&) override {
        return ArchiveReady();
    }
    Status ArchiveStoreEntry(const std::string&, const std::string&, std::string_view) override {
        return ArchiveReady();
    }
};

} // namespace tessary
