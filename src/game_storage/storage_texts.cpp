#include "game_storage/storage_texts.h"

#include "game_storage/byte_fields.h"
#include "game_storage/storage_fault.h"

#include <algorithm>

namespace tessary::game_storage {

namespace {

constexpr std::size_t kKeySize = 16;

// The lines of a text file, without their line ends (Windows' or Unix').
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t end = line.find(separator);
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(end + 1);
    }
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A field of the header is "Name!TYPE:size"; the name is what counts.
std::string FieldName(std::string_view field) {
    return LowerAscii(Trimmed(field.substr(0, field.find('!'))));
}

} // namespace

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return lower;
}

BuildInfo ParseBuildInfo(std::string_view text, std::string_view file) {
    std::vector<std::string_view> lines = Lines(text);
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](std::string_view line) {
                                   return Trimmed(line).empty() || line.front() == '#';
                               }),
                lines.end());
    if (lines.empty()) {
        throw StorageFault(file, "the header", "the file is empty");
    }
    const std::vector<std::string_view> header = Split(lines[0], '|');
    const auto column = [&](std::string_view name) -> std::ptrdiff_t {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (FieldName(header[i]) == name) {
                return static_cast<std::ptrdiff_t>(i);
            }
        }
        return -1;
    };
    const std::ptrdiff_t keyColumn = column("build key");
    if (keyColumn < 0) {
        throw StorageFault(file, "the header", "has no \"Build Key\" field");
    }
    if (lines.size() < 2) {
        throw StorageFault(file, "the installed build", "the file has no line after its header");
    }
    // The active build; the first one where no line says which is active.
    const std::ptrdiff_t activeColumn = column("active");
    std::size_t chosen = 1;
    for (std::size_t i = 1; i < lines.size() && activeColumn >= 0; ++i) {
        const std::vector<std::string_view> fields = Split(lines[i], '|');
        if (static_cast<std::size_t>(activeColumn) < fields.size() &&
            Trimmed(fields[activeColumn]) == "1") {
            chosen = i;
            break;
        }
    }
    const std::vector<std::string_view> fields = Split(lines[chosen], '|');
    const std::string part = "line " + std::to_string(chosen + 1);
    if (fields.size() != header.size()) {
        throw StorageFault(file, part,
                           "has " + std::to_string(fields.size()) +
                               " fields where the header has " + std::to_string(header.size()));
    }
    BuildInfo info;
    if (!FromHex(Trimmed(fields[keyColumn]), info.buildKey) || info.buildKey.size() != kKeySize) {
        throw StorageFault(file, part, "the build key is not 32 hexadecimal digits");
    }
    if (const std::ptrdiff_t at = column("version"); at >= 0) {
        info.version = std::string(Trimmed(fields[at]));
    }
    if (const std::ptrdiff_t at = column("product"); at >= 0) {
        info.product = std::string(Trimmed(fields[at]));
    }
    return info;
}

ConfigValues ParseConfig(std::string_view text) {
    ConfigValues values;
    for (std::string_view line : Lines(text)) {
        line = Trimmed(line);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        std::vector<std::string>& list = values[LowerAscii(Trimmed(line.substr(0, equals)))];
        list.clear();
        for (std::string_view value : Split(Trimmed(line.substr(equals + 1)), ' ')) {
            if (!value.empty()) {
                list.emplace_back(value);
            }
        }
    }
    return values;
}

std::string ConfigPath(std::string_view key) {
    const std::string hex = ToHex(key);
    return "Data/config/" + hex.substr(0, 2) + "/" + hex.substr(2, 2) + "/" + hex;
}

std::vector<RootEntry> ParseRootList(std::string_view text, std::string_view file) {
    std::vector<RootEntry> entries;
    std::size_t number = 0;
    for (std::string_view line : Lines(text)) {
        ++number;
        if (Trimmed(line).empty() || line.front() == '#') {
            continue;
        }
        const std::vector<std::string_view> fields = Split(line, '|');
        RootEntry entry;
        if (fields.size() < 2 || fields[0].empty() ||
            !FromHex(Trimmed(fields[1]), entry.contentKey) || entry.contentKey.size() != kKeySize) {
            throw StorageFault(file, "the root list, line " + std::to_string(number),
                               "is not a name, '|' and a content key of 32 hexadecimal digits");
        }
        entry.name = std::string(fields[0]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace tessary::game_storage
