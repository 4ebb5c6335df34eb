#include "archive_helper/entry_verification.h"

#include "archive_helper/mpq_archive.h"

#include <cstring>

namespace tessary::helper {

// One pass in the operation's own process: the entry is read back piece by piece, so no second
// copy of it is held, and each piece is compared as it comes.
void VerifyEntry(const std::string& archive, const std::string& entry, std::string_view bytes) {
    MpqArchive mpq = MpqArchive::OpenForReading(archive);
    bool same = mpq.EntrySize(entry) == bytes.size();
    std::size_t at = 0;
    if (same) {
        mpq.ReadEntry(entry, [&](const char* data, std::size_t count) {
            if (same &&
                (count > bytes.size() - at || std::memcmp(bytes.data() + at, data, count) != 0)) {
                same = false;
            }
            at += count;
        });
    }
    if (!same || at != bytes.size()) {
        throw ArchiveFailure("The archive did not give back the data stored in it");
    }
}

} // namespace tessary::helper
