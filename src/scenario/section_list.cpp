/*
 * Turns a map's chunk bytes into a vector of sections and back. SplitSects fills the vector from
 * slot 1 up, the edit methods change it in place, and JoinSects writes slots 1 onwards out in
 * order. Slot 0 doubles as the answer for a name that was not found.
 */
#include "scenario/section_list.h"

#include "scenario/byte_codec.h"

#include <stdexcept>

namespace tessary {

namespace {
const SectRec kEmptyScratch{};
}

// FindSect compares all bytes, so a section stored as "AB" is found only under "AB" plus two
// blanks.
void SectRec::SetId(const std::string& name) {
    ID = name.substr(0, 4);
    ID.resize(4, ' ');
}

void SectionList::FindSect(const std::string& sID, std::int32_t& slot) const {
    slot = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].ID == sID) {
            slot = static_cast<std::int32_t>(i);
            return;
        }
    }
}

void SectionList::InsSect(const std::string& sID, std::optional<std::int32_t> sNumD) {
    if (slots_.empty()) {
        slots_.emplace_back(); // the scratch slot a split would have made
    }
    SectRec rec;
    rec.SetId(sID);
    const auto last = static_cast<std::int32_t>(slots_.size()); // new last slot
    // With the scratch slot and two sections, last is 3: 1 goes before the first section, 3 goes
    // to the end, and 0, 4 or no number append too.
    if (!sNumD || *sNumD < 1 || *sNumD > last) {
        slots_.push_back(std::move(rec));
    } else {
        slots_.insert(slots_.begin() + *sNumD, std::move(rec));
    }
}

void SectionList::DelSect(std::int32_t sNumD) {
    if (sNumD < 1 || sNumD >= SlotCount()) {
        return; // the scratch slot and slots that do not exist are never removed
    }
    slots_.erase(slots_.begin() + sNumD);
}

void SectionList::SplitSects(std::string_view bytes) {
    std::vector<SectRec> slots(1);
    const std::size_t total = bytes.size();
    std::size_t p = 0; // 0-based offset of the next header
    while (p < total) {
        SectRec rec;
        const std::string header(bytes.substr(p, 8));
        rec.SetId(header.substr(0, 4));
        const auto declared = static_cast<std::uint32_t>(BytesToNum(header, 5, 4));
        rec.Size = static_cast<std::int32_t>(declared);
        const std::size_t dataStart = p + 8;
        if (rec.Size < 0) {
            // A length of 2^31 or more: keep every remaining byte and stop, so the join gives
            // the same bytes back and the split can never run backwards.
            if (dataStart < total) {
                rec.Data = std::string(bytes.substr(dataStart));
            }
            slots.push_back(std::move(rec));
            break;
        }
        // substr throws when its start lies past the end, as after a header cut short, but clips a
        // count that is too large. With 20 bytes and a declared length of 100, Data gets 12 bytes
        // while Size stays 100.
        if (dataStart < total) {
            rec.Data = std::string(bytes.substr(dataStart, static_cast<std::size_t>(rec.Size)));
        }
        slots.push_back(std::move(rec));
        p = dataStart + declared;
    }
    slots_ = std::move(slots);
}

std::string SectionList::JoinSects() const {
    std::size_t total = 0;
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        total += 8 + slots_[i].Data.size();
    }
    std::string out;
    out.reserve(total);
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        const SectRec& rec = slots_[i];
        out += rec.ID;
        // The declared length goes out, not Data.size(), so a section whose data was cut off keeps
        // its header; whoever changes Data must set Size too.
        out += NumToBytes(rec.Size, 0, 4);
        out += rec.Data;
    }
    return out;
}

SectRec& SectionList::Slot(std::int32_t index) {
    if (slots_.empty()) {
        slots_.emplace_back();
    }
    if (index < 0 || index >= SlotCount()) {
        throw std::out_of_range("section slot out of range");
    }
    return slots_[static_cast<std::size_t>(index)];
}

const SectRec& SectionList::Slot(std::int32_t index) const {
    if (slots_.empty() && index == 0) {
        return kEmptyScratch;
    }
    if (index < 0 || index >= SlotCount()) {
        throw std::out_of_range("section slot out of range");
    }
    return slots_[static_cast<std::size_t>(index)];
}

// A missing name yields the scratch slot: what is written there never reaches JoinSects, but stays
// visible to the next failed lookup.
SectRec& SectionList::Find(const std::string& sID) {
    std::int32_t slot = 0;
    FindSect(sID, slot);
    return Slot(slot);
}

} // namespace tessary
