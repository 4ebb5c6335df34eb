#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// A read-only look at one section; Data points into the list it came from and is valid until
// that list changes.
struct SectView {
    std::string ID;        // always exactly 4 bytes
    std::int32_t Size = 0; // declared length, written into the header
    std::string_view Data; // never longer than Size (shorter only when cut off)
};

// One section of a scenario's chunk data.
struct SectRec {
    std::string ID = std::string(4, '\0'); // always exactly 4 bytes
    std::int32_t Size = 0;                 // declared length, written into the header
    std::string Data;                      // never longer than Size (shorter only when cut off)

    SectRec() = default;
    // A copy of the viewed section.
    SectRec(const SectView& view) : ID(view.ID), Size(view.Size), Data(view.Data) {}

    // Stores a name cut to 4 bytes or blank-padded up to 4.
    void SetId(const std::string& name);
};

// A map window's sections in chunk order. Slot 0 is a scratch slot that is never written, so a
// lookup of a missing name can hand out slot 0 and callers need not test for it.
//
// The list keeps the chunk bytes it was split from as one buffer and each section as one word
// pointing into it, so a file of millions of tiny sections costs little more than its bytes.
// A section gets a record of its own only when it is handed out for changing (or inserted).
class SectionList {
public:
    // Slot of the first section named sID (exact bytes), or 0.
    void FindSect(const std::string& sID, std::int32_t& slot) const;
    // Adds an empty section at the end, or at slot sNumD (1..new last slot).
    void InsSect(const std::string& sID, std::optional<std::int32_t> sNumD = std::nullopt);
    // Removes slot sNumD (1..last slot).
    void DelSect(std::int32_t sNumD);

    // Replaces the whole list with the sections of the chunk bytes, which the list keeps (pass
    // an rvalue to hand them over without a copy). Throws std::length_error for 2 GiB or more.
    void SplitSects(std::string bytes);
    // The chunk bytes of slots 1 to last.
    std::string JoinSects() const;
    // The length JoinSects() gives, without joining.
    std::size_t JoinedLength() const;
    // The bytes the list was split from when JoinSects() would give exactly them (no section
    // handed out for changing, inserted or removed), so they can be written without a copy;
    // otherwise null.
    const std::string* UnchangedChunk() const;

    // Slot access for changing: the section gets a record of its own. A list that was never
    // split gains its scratch slot on first access.
    SectRec& Slot(std::int32_t index);
    // Slot access for reading, without copying the section's data.
    SectView Slot(std::int32_t index) const;
    std::int32_t SlotCount() const { return static_cast<std::int32_t>(slots_.size()); }
    bool IsEmpty() const { return slots_.empty(); }

    // The slot of the first section named sID, creating the scratch slot if needed.
    SectRec& Find(const std::string& sID);

private:
    // A slot word with this bit set is an index into records_; otherwise it is the offset of
    // the section's header in chunk_.
    static constexpr std::uint32_t kOwnRecord = 0x80000000u;

    SectView ViewOfChunk(std::uint32_t offset) const;
    std::size_t PresentInChunk(std::uint32_t offset) const;
    std::uint32_t AddRecord(SectRec rec);

    std::vector<std::uint32_t> slots_;
    std::string chunk_;
    std::deque<SectRec> records_; // a deque, so handing out one record never moves another
};

} // namespace tessary
