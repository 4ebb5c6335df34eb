#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::helper {

// A part of the stored entry that one reader compares with the bytes stored.
struct VerificationSlice {
    std::uint64_t first = 0;
    std::uint64_t count = 0;

    bool operator==(const VerificationSlice&) const = default;
};

// How an entry of `size` bytes is cut for `cores` readers: in pieces large enough that each is
// worth a process of its own, no more of them than there are cores, and at least one.
std::vector<VerificationSlice> VerificationSlices(std::uint64_t size, unsigned cores);

// Opens the closed archive afresh and compares the stored entry with `bytes`, so that a save
// never installs an archive that does not give back what was put into it. A large entry is read
// back in slices at once, each in a process of its own, since the read-back is a good part of a
// save. Throws ArchiveFailure when the two differ or the entry cannot be read.
void VerifyEntry(const std::string& archive, const std::string& entry, std::string_view bytes);

} // namespace tessary::helper
