#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessary {

// A read-only look at one section; `bytes` points into the list it came from and is valid
// until that list changes.
struct SectionView {
    std::string name;              // always exactly 4 bytes
    std::int32_t declaredSize = 0; // the length written into the header
    std::string_view bytes;        // never longer than declaredSize (shorter only when cut off)
};

// One section of a scenario's chunk data.
struct SectionRecord {
    std::string name = std::string(4, '\0'); // always exactly 4 bytes
    std::int32_t declaredSize = 0;           // the length written into the header
    std::string bytes; // never longer than declaredSize (shorter only when cut off)

    SectionRecord() = default;
    // A copy of the viewed section.
    SectionRecord(const SectionView& view)
        : name(view.name), declaredSize(view.declaredSize), bytes(view.bytes) {}

    // Stores a name cut to 4 bytes or blank-padded up to 4.
    void SetName(const std::string& text);
};

// A map's sections in chunk order, at indices 0 to Count() - 1.
//
// The list keeps the chunk bytes it was split from as one buffer and each section as one word
// pointing into it, so a file of millions of tiny sections costs little more than its bytes.
// A section gets a record of its own only when it is handed out for changing (or inserted).
class SectionList {
public:
    // The index of the first section named `name` (exact bytes), or nothing.
    std::optional<std::size_t> IndexOf(const std::string& name) const;
    // The first section named `name`, or nothing.
    std::optional<SectionView> Find(const std::string& name) const;
    // A copy of the data of the first section named `name`; empty when there is none.
    std::string DataOf(const std::string& name) const;
    // The same for changing: the section gets a record of its own. Null when there is none.
    SectionRecord* FindToChange(const std::string& name);

    // Adds an empty section named `name` (cut or padded to 4 bytes) at the end, or before the
    // section at `index` (0 to Count(); a larger one adds it at the end).
    void Insert(const std::string& name, std::optional<std::size_t> index = std::nullopt);
    // Removes the section at `index`; an index past the end removes nothing.
    void Remove(std::size_t index);

    // Replaces the whole list with the sections of the chunk bytes, which the list keeps (pass
    // an rvalue to hand them over without a copy). Throws std::length_error for 2 GiB or more.
    void SplitSects(std::string bytes);
    // The chunk bytes of every section, in order.
    std::string JoinSects() const;
    // The length JoinSects() gives, without joining.
    std::size_t JoinedLength() const;
    // The bytes the list was split from when JoinSects() would give exactly them (no section
    // handed out for changing, inserted or removed), so they can be written without a copy;
    // otherwise null.
    const std::string* UnchangedChunk() const;

    // The section at `index` for changing: it gets a record of its own. Throws
    // std::out_of_range past the end.
    SectionRecord& At(std::size_t index);
    // The section at `index` for reading, without copying its bytes. Throws std::out_of_range
    // past the end.
    SectionView At(std::size_t index) const;
    std::size_t Count() const { return slots_.size(); }
    bool IsEmpty() const { return slots_.empty(); }

private:
    // A slot word with this bit set is an index into records_; otherwise it is the offset of
    // the section's header in chunk_.
    static constexpr std::uint32_t kOwnRecord = 0x80000000u;

    SectionView ViewOfChunk(std::uint32_t offset) const;
    std::size_t PresentInChunk(std::uint32_t offset) const;
    std::uint32_t AddRecord(SectionRecord rec);

    std::vector<std::uint32_t> slots_;
    std::string chunk_;
    std::deque<SectionRecord> records_; // a deque, so handing out one record never moves another
};

} // namespace tessary
