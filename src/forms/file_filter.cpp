/*
 * Cuts a filter list at each '|' into alternating descriptions and pattern groups, cuts a group at
 * each ';', and tests the path against the pieces until the first one matches.
 */
#include "forms/file_filter.h"

#include "scenario/name_ending.h"

#include <string_view>
#include <vector>

namespace tessary {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // For the last part `end` is npos, and the oversized count makes substr take the rest;
        // empty text gives one empty part.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// Only the "*.ending" patterns of a scenario filter are matched; "*.*" matches every file and
// so tells nothing about the file's kind.
bool MatchesEnding(const std::string& pattern, const std::string& path) {
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 || pattern == "*.*") {
        return false;
    }
    // The dot stays in the ending, so "*.scx" is tested as ".scx".
    return EndsWithIgnoringCase(path, std::string_view(pattern).substr(1));
}

} // namespace

std::size_t FilterIndexFor(const std::string& filter, const std::string& path) {
    const std::vector<std::string> parts = Split(filter, '|');
    // Steps over pairs and ignores a trailing description without patterns; i = 2 is entry 2.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        for (const std::string& pattern : Split(parts[i + 1], ';')) {
            if (MatchesEnding(pattern, path)) {
                return i / 2 + 1;
            }
        }
    }
    return 0;
}

} // namespace tessary
