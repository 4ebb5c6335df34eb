#include "settings/wine_registry_text.h"

#include "settings/utf8_text.h"

#include <algorithm>
#include <cctype>

namespace tessary {

namespace {

// Wine's escapes give UTF-16 code units; a pair of surrogates is one character, a lone one
// stands for a character that cannot be shown.
class Utf16Sink {
public:
    explicit Utf16Sink(std::string& out) : out_(out) {}
    ~Utf16Sink() { Flush(); }
    Utf16Sink(const Utf16Sink&) = delete;
    Utf16Sink& operator=(const Utf16Sink&) = delete;

    void Unit(char32_t unit) {
        if (high_ != 0 && unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00), out_);
            high_ = 0;
            return;
        }
        Flush();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendUtf8(0xFFFD, out_);
        } else {
            AppendUtf8(unit, out_);
        }
    }
    // A byte of the file itself that is no escape: kept as it is, so UTF-8 stays UTF-8.
    void Byte(char c) {
        Flush();
        out_ += c;
    }

private:
    void Flush() {
        if (high_ != 0) {
            AppendUtf8(0xFFFD, out_);
            high_ = 0;
        }
    }
    std::string& out_;
    char32_t high_ = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Reads an escaped text from `at` up to the unescaped `end` character; nullopt when the line
// ends first. `at` is left after the end character.
std::optional<std::string> ReadEscaped(std::string_view line, std::size_t& at, char end) {
    std::string out;
    {
        Utf16Sink sink(out);
        while (at < line.size() && line[at] != end) {
            const char c = line[at++];
            if (c != '\\') {
                sink.Byte(c);
                continue;
            }
            if (at >= line.size()) {
                break;
            }
            const char e = line[at++];
            switch (e) {
            case 'a':
                sink.Unit('\a');
                break;
            case 'b':
                sink.Unit('\b');
                break;
            case 'e':
                sink.Unit(0x1B);
                break;
            case 'f':
                sink.Unit('\f');
                break;
            case 'n':
                sink.Unit('\n');
                break;
            case 'r':
                sink.Unit('\r');
                break;
            case 't':
                sink.Unit('\t');
                break;
            case 'v':
                sink.Unit('\v');
                break;
            case 'x': {
                char32_t unit = 0;
                int digits = 0;
                for (; digits < 4 && at < line.size() && HexDigit(line[at]) >= 0; ++digits) {
                    unit = unit * 16 + static_cast<char32_t>(HexDigit(line[at++]));
                }
                sink.Unit(digits == 0 ? U'x' : unit);
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    char32_t unit = static_cast<char32_t>(e - '0');
                    for (int digits = 1;
                         digits < 3 && at < line.size() && line[at] >= '0' && line[at] <= '7';
                         ++digits) {
                        unit = unit * 8 + static_cast<char32_t>(line[at++] - '0');
                    }
                    sink.Unit(unit);
                } else {
                    sink.Byte(e); // "\\", "\"", "\[", "\]" and any other character itself
                }
            }
        }
    }
    if (at >= line.size()) {
        return std::nullopt;
    }
    ++at;
    return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The string of a value line ("name"="text" or "name"=str(2):"text") when it is `valueName`.
std::optional<std::string> StringOfValueLine(std::string_view line, std::string_view valueName) {
    std::size_t at = 1;
    const std::optional<std::string> name = ReadEscaped(line, at, '"');
    if (!name || !SameIgnoringCase(*name, valueName) || at >= line.size() || line[at] != '=') {
        return std::nullopt;
    }
    std::string_view data = line.substr(at + 1);
    if (data.substr(0, 4) == "str(") {
        const std::size_t colon = data.find("):");
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        data.remove_prefix(colon + 2);
    }
    if (data.empty() || data.front() != '"') {
        return std::nullopt; // a number or bytes: no text
    }
    std::size_t dataAt = 1;
    return ReadEscaped(data, dataAt, '"');
}

} // namespace

std::optional<std::string> FindWineRegistryString(std::string_view text,
                                                  const std::vector<std::string>& keyPaths,
                                                  std::string_view valueName) {
    std::vector<std::optional<std::string>> found(keyPaths.size());
    constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
    std::size_t inKey = kNoKey;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            std::size_t at = 1;
            const std::optional<std::string> key = ReadEscaped(line, at, ']');
            inKey = kNoKey;
            for (std::size_t i = 0; key && i < keyPaths.size(); ++i) {
                if (SameIgnoringCase(*key, keyPaths[i])) {
                    inKey = i;
                    break;
                }
            }
        } else if (line.front() == '"' && inKey != kNoKey && !found[inKey]) {
            found[inKey] = StringOfValueLine(line, valueName);
        }
    }
    for (std::optional<std::string>& value : found) {
        if (value) {
            return value;
        }
    }
    return std::nullopt;
}

bool IsWin64WineRegistry(std::string_view text) {
    // The line sits in the file's head, before the first key.
    const std::size_t firstKey = text.find("\n[");
    const std::string_view head = text.substr(0, firstKey);
    return head.find("#arch=win64") != std::string_view::npos;
}

} // namespace tessary
