#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// One section of a scenario's chunk data.
struct SectRec {
    std::string ID = std::string(4, '\0'); // always exactly 4 bytes
    std::int32_t Size = 0;                 // declared length, written into the header
    std::string Data;                      // never longer than Size (shorter only when cut off)

    // Stores a name cut to 4 bytes or blank-padded up to 4.
    void SetId(const std::string& name);
};

// A map window's sections in chunk order. Slot 0 is a scratch slot that is never written, so a
// lookup of a missing name can hand out slot 0 and callers need not test for it.
class SectionList {
public:
    // Slot of the first section named sID (exact bytes), or 0.
    void FindSect(const std::string& sID, std::int32_t& slot) const;
    // Adds an empty section at the end, or at slot sNumD (1..new last slot).
    void InsSect(const std::string& sID, std::optional<std::int32_t> sNumD = std::nullopt);
    // Removes slot sNumD (1..last slot).
    void DelSect(std::int32_t sNumD);

    // Replaces the whole list with the sections of the chunk bytes.
    void SplitSects(std::string_view bytes);
    // The chunk bytes of slots 1 to last.
    std::string JoinSects() const;

    // Slot access. A list that was never split gains its scratch slot on first access.
    SectRec& Slot(std::int32_t index);
    const SectRec& Slot(std::int32_t index) const;
    std::int32_t SlotCount() const { return static_cast<std::int32_t>(slots_.size()); }
    bool IsEmpty() const { return slots_.empty(); }

    // The slot of the first section named sID, creating the scratch slot if needed.
    SectRec& Find(const std::string& sID);

private:
    std::vector<SectRec> slots_;
};

} // namespace tessary
