#include "scenario/printable_text.h"

#include <cstdio>

namespace tessary {

namespace {

std::string Escaped(std::string_view bytes, bool json, bool keepHighBytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const unsigned char c : bytes) {
        if (json && (c == '"' || c == '\\')) {
            out += '\\';
            out += static_cast<char>(c);
        } else if ((c >= 0x20 && c < 0x7F) || (keepHighBytes && c > 0x7F)) {
            out += static_cast<char>(c);
        } else {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, json ? "\\u%04x" : "\\x%02x", c);
            out += buffer;
        }
    }
    return out;
}

} // namespace

std::string Printable(std::string_view bytes, bool json) {
    return Escaped(bytes, json, false);
}

std::string PrintableName(std::string_view text) {
    return Escaped(text, false, true);
}

} // namespace tessary
