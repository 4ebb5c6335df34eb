#include "scenario/section_list.h"

#include "scenario/little_endian.h"

#include <algorithm>
#include <stdexcept>

namespace tessary {

namespace {

SectionView ViewOf(const SectionRecord& rec) {
    return {rec.name, rec.declaredSize, rec.bytes};
}

} // namespace

void SectionRecord::SetName(const std::string& text) {
    name = text.substr(0, 4);
    name.resize(4, ' ');
}

std::size_t SectionList::PresentInChunk(std::uint32_t offset) const {
    const std::uint32_t declared = little_endian::Load32(chunk_.data() + offset + 4);
    const std::size_t available = chunk_.size() - offset - 8;
    // A length of 2^31 or more takes every remaining byte.
    return declared >= 0x80000000u ? available : std::min<std::size_t>(declared, available);
}

SectionView SectionList::ViewOfChunk(std::uint32_t offset) const {
    const char* header = chunk_.data() + offset;
    return {std::string(header, 4), static_cast<std::int32_t>(little_endian::Load32(header + 4)),
            std::string_view(header + 8, PresentInChunk(offset))};
}

std::uint32_t SectionList::AddRecord(SectionRecord rec) {
    records_.push_back(std::move(rec));
    return kOwnRecord | static_cast<std::uint32_t>(records_.size() - 1);
}

std::optional<std::size_t> SectionList::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const std::uint32_t word = slots_[i];
        const bool same = (word & kOwnRecord) != 0
                              ? records_[word & ~kOwnRecord].name == name
                              : name.size() == 4 && chunk_.compare(word, 4, name) == 0;
        if (same) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<SectionView> SectionList::Find(const std::string& name) const {
    const std::optional<std::size_t> index = IndexOf(name);
    if (!index) {
        return std::nullopt;
    }
    return At(*index);
}

std::string SectionList::DataOf(const std::string& name) const {
    const std::optional<SectionView> found = Find(name);
    return found ? std::string(found->bytes) : std::string();
}

SectionRecord* SectionList::FindToChange(const std::string& name) {
    const std::optional<std::size_t> index = IndexOf(name);
    return index ? &At(*index) : nullptr;
}

void SectionList::Insert(const std::string& name, std::optional<std::size_t> index) {
    SectionRecord rec;
    rec.SetName(name);
    const std::uint32_t word = AddRecord(std::move(rec));
    if (!index || *index >= slots_.size()) {
        slots_.push_back(word);
    } else {
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(*index), word);
    }
}

void SectionList::Remove(std::size_t index) {
    if (index >= slots_.size()) {
        return;
    }
    const std::uint32_t word = slots_[index];
    if ((word & kOwnRecord) != 0) {
        records_[word & ~kOwnRecord] = SectionRecord{}; // frees its data; the index is not reused
    }
    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SectionList::SplitSects(std::string bytes) {
    if (bytes.size() >= kOwnRecord) {
        throw std::length_error("chunk data of 2 GiB or more cannot be split into sections");
    }
    const std::size_t total = bytes.size();
    // Count first, so the slot words are allocated once and exactly.
    std::size_t count = 0;
    for (std::size_t p = 0; p < total;) {
        ++count;
        if (total - p < 8) {
            break;
        }
        const std::uint32_t declared = little_endian::Load32(bytes.data() + p + 4);
        if (declared >= 0x80000000u) {
            break;
        }
        p += 8 + static_cast<std::size_t>(declared);
    }

    std::vector<std::uint32_t> slots;
    slots.reserve(count);
    std::deque<SectionRecord> records;
    for (std::size_t p = 0; p < total;) {
        if (total - p < 8) {
            // A header cut off by the end: its name is padded and its length read as far as it
            // goes, and the join writes it as a whole header.
            SectionRecord rec;
            const std::string header = bytes.substr(p, 8);
            rec.SetName(header.substr(0, 4));
            rec.declaredSize = static_cast<std::int32_t>(little_endian::Load32OrZero(header, 4));
            records.push_back(std::move(rec));
            slots.push_back(kOwnRecord | static_cast<std::uint32_t>(records.size() - 1));
            break;
        }
        slots.push_back(static_cast<std::uint32_t>(p));
        const std::uint32_t declared = little_endian::Load32(bytes.data() + p + 4);
        if (declared >= 0x80000000u) {
            break; // the rest of the bytes, so the split can never run backwards
        }
        p += 8 + static_cast<std::size_t>(declared);
    }
    slots_ = std::move(slots);
    chunk_ = std::move(bytes);
    records_ = std::move(records);
}

std::size_t SectionList::JoinedLength() const {
    std::size_t total = 0;
    for (const std::uint32_t word : slots_) {
        total += 8 + ((word & kOwnRecord) != 0 ? records_[word & ~kOwnRecord].bytes.size()
                                               : PresentInChunk(word));
    }
    return total;
}

const std::string* SectionList::UnchangedChunk() const {
    std::size_t next = 0;
    for (const std::uint32_t word : slots_) {
        if (word != next) { // a record of its own, or not where the split found it
            return nullptr;
        }
        next += 8 + PresentInChunk(word);
    }
    return next == chunk_.size() ? &chunk_ : nullptr;
}

std::string SectionList::JoinSects() const {
    std::string out;
    out.reserve(JoinedLength());
    // Sections still in the chunk bytes and next to each other there are copied as one run.
    std::size_t runStart = 0, runEnd = 0;
    const auto flush = [&] {
        out.append(chunk_, runStart, runEnd - runStart);
        runStart = runEnd = 0;
    };
    for (const std::uint32_t word : slots_) {
        if ((word & kOwnRecord) == 0) {
            if (runEnd != word || runStart == runEnd) {
                flush();
                runStart = word;
            }
            runEnd = word + 8 + PresentInChunk(word);
            continue;
        }
        flush();
        const SectionRecord& rec = records_[word & ~kOwnRecord];
        out += rec.name;
        char size[4];
        little_endian::Store32(size, static_cast<std::uint32_t>(rec.declaredSize));
        out.append(size, sizeof size);
        out += rec.bytes;
    }
    flush();
    return out;
}

SectionRecord& SectionList::At(std::size_t index) {
    if (index >= slots_.size()) {
        throw std::out_of_range("section index out of range");
    }
    std::uint32_t& word = slots_[index];
    if ((word & kOwnRecord) == 0) {
        word = AddRecord(ViewOfChunk(word));
    }
    return records_[word & ~kOwnRecord];
}

SectionView SectionList::At(std::size_t index) const {
    if (index >= slots_.size()) {
        throw std::out_of_range("section index out of range");
    }
    const std::uint32_t word = slots_[index];
    return (word & kOwnRecord) != 0 ? ViewOf(records_[word & ~kOwnRecord]) : ViewOfChunk(word);
}

} // namespace tessary
