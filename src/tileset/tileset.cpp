#include "tileset/tileset.h"

#include "scenario/little_endian.h"

namespace tessary {

namespace {

std::uint16_t U16At(const std::string& bytes, std::size_t at) {
    return little_endian::Load16(bytes.data() + at);
}

// Whether the file is a whole number of records, at least one; otherwise why not.
bool HasWholeRecords(const std::string& bytes, std::size_t recordBytes, const char* records,
                     const std::string& where, std::string& reason) {
    if (bytes.empty()) {
        reason = where + " is empty: it holds no " + records + ".";
        return false;
    }
    if (bytes.size() % recordBytes != 0) {
        reason = where + " is " + std::to_string(bytes.size()) + " bytes, not a whole number of " +
                 std::to_string(recordBytes) + "-byte " + records + ": it is damaged or truncated.";
        return false;
    }
    return true;
}

} // namespace

bool ParseCv5(const std::string& bytes, const std::string& where, Tileset& tileset,
              std::string& reason) {
    if (!HasWholeRecords(bytes, kCv5RecordBytes, "group records", where, reason)) {
        return false;
    }
    std::vector<std::array<std::uint16_t, kSubTilesPerGroup>> groups(bytes.size() /
                                                                     kCv5RecordBytes);
    std::vector<std::uint16_t> flags(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        flags[g] = U16At(bytes, g * kCv5RecordBytes + kCv5FlagsAt);
        const std::size_t record = g * kCv5RecordBytes + kCv5MegatilesAt;
        for (int s = 0; s < kSubTilesPerGroup; ++s) {
            groups[g][static_cast<std::size_t>(s)] =
                U16At(bytes, record + 2 * static_cast<std::size_t>(s));
        }
    }
    tileset.groups = std::move(groups);
    tileset.groupFlags = std::move(flags);
    return true;
}

bool ParseVx4(const std::string& bytes, bool extended, const std::string& where, Tileset& tileset,
              std::string& reason) {
    const std::size_t recordBytes = extended ? kVx4ExRecordBytes : kVx4RecordBytes;
    if (!HasWholeRecords(bytes, recordBytes, "megatile records", where, reason)) {
        return false;
    }
    const std::size_t width = extended ? 4 : 2;
    std::vector<std::uint32_t> refs(bytes.size() / width);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        refs[i] = extended ? little_endian::Load32(bytes.data() + i * 4) : U16At(bytes, i * 2);
    }
    tileset.megatileRefs = std::move(refs);
    return true;
}

bool ParseVr4(const std::string& bytes, const std::string& where, Tileset& tileset,
              std::string& reason) {
    if (!HasWholeRecords(bytes, kVr4RecordBytes, "mini-tile records", where, reason)) {
        return false;
    }
    tileset.miniTiles = bytes;
    return true;
}

bool ParseWpe(const std::string& bytes, const std::string& where, Tileset& tileset,
              std::string& reason) {
    if (bytes.size() != kWpeBytes) {
        reason = where + " is " + std::to_string(bytes.size()) +
                 " bytes, not the 1024 of a palette: it is damaged or not a palette.";
        return false;
    }
    for (std::size_t i = 0; i < tileset.palette.size(); ++i) {
        // The fourth byte of each entry is unused; every colour is opaque.
        tileset.palette[i] = {static_cast<std::uint8_t>(bytes[i * 4]),
                              static_cast<std::uint8_t>(bytes[i * 4 + 1]),
                              static_cast<std::uint8_t>(bytes[i * 4 + 2]), 255};
    }
    return true;
}

bool ParseVf4(const std::string& bytes, const std::string& where, Tileset& tileset,
              std::string& reason) {
    if (!HasWholeRecords(bytes, kVf4RecordBytes, "megatile flag records", where, reason)) {
        return false;
    }
    std::vector<std::uint16_t> flags(bytes.size() / 2);
    for (std::size_t i = 0; i < flags.size(); ++i) {
        flags[i] = U16At(bytes, i * 2);
    }
    tileset.megatileFlags = std::move(flags);
    return true;
}

} // namespace tessary
