#include "registry_text/wine_registry_text.h"

#include "registry_text/reg_document.h"
#include "registry_text/reg_text_reading.h"
#include "registry_text/utf8_text.h"

#include <utility>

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

// The control character a one-letter escape stands for ("\\n" a line feed, "\\e" an escape).
std::optional<char32_t> LetterEscape(char letter) {
    constexpr std::string_view kLetters = "abefnrtv";
    constexpr char32_t kControls[] = {U'\a', U'\b', 0x1B, U'\f', U'\n', U'\r', U'\t', U'\v'};
    const std::size_t found = kLetters.find(letter);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    return kControls[found];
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
            if (const std::optional<char32_t> control = LetterEscape(e)) {
                sink.Unit(*control);
            } else if (e == 'x') {
                char32_t unit = 0;
                int digits = 0;
                for (; digits < 4 && at < line.size() && HexDigit(line[at]) >= 0; ++digits) {
                    unit = unit * 16 + static_cast<char32_t>(HexDigit(line[at++]));
                }
                sink.Unit(digits == 0 ? U'x' : unit);
            } else if (e >= '0' && e <= '7') {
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
    if (at >= line.size()) {
        return std::nullopt;
    }
    ++at;
    return out;
}

// The bytes of "hex(N):" data ("43,00,3a,00,\" continued on the next lines while a line ends
// in a backslash); nullopt for anything else.
std::optional<std::string> HexBytes(std::string_view data, TextLines& lines) {
    std::string bytes;
    for (;;) {
        bool continues = false;
        for (std::size_t i = 0; i < data.size();) {
            const char c = data[i];
            if (c == ' ' || c == '\t' || c == ',') {
                ++i;
            } else if (c == '\\' && i + 1 == data.size()) {
                continues = true;
                ++i;
            } else if (i + 1 < data.size() && HexDigit(c) >= 0 && HexDigit(data[i + 1]) >= 0) {
                bytes += static_cast<char>(HexDigit(c) * 16 + HexDigit(data[i + 1]));
                i += 2;
            } else {
                return std::nullopt;
            }
        }
        if (!continues) {
            return bytes;
        }
        if (!lines.Next(data)) {
            return std::nullopt;
        }
    }
}

// A string kept as UTF-16LE bytes, up to its first zero character.
std::string TextOfUtf16Bytes(const std::string& bytes) {
    std::string out;
    Utf16Sink sink(out);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = static_cast<unsigned char>(bytes[i]) |
                              static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (unit == 0) {
            break;
        }
        sink.Unit(unit);
    }
    return out;
}

// The string of a value line when it is `valueName`: "name"="text", "name"=str(2):"text", or
// the bytes Wine writes for a string without its terminating zero, "name"=hex(1):..., which
// may go on over the lines that follow.
std::optional<std::string> StringOfValue(std::string_view line, std::string_view valueName,
                                         TextLines& lines) {
    std::size_t at = 1;
    const std::optional<std::string> name = ReadEscaped(line, at, '"');
    if (!name || !SameRegName(*name, valueName) || at >= line.size() || line[at] != '=') {
        return std::nullopt;
    }
    std::string_view data = line.substr(at + 1);
    if (data.substr(0, 7) == "hex(1):" || data.substr(0, 7) == "hex(2):") {
        const std::optional<std::string> bytes = HexBytes(data.substr(7), lines);
        return bytes ? std::optional<std::string>(TextOfUtf16Bytes(*bytes)) : std::nullopt;
    }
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
    // The value of the first key found so far that holds one: keys after it in `keyPaths` need
    // not be read any more, and once the first key has given its value nothing can beat it.
    std::optional<std::string> best;
    std::size_t bestKey = keyPaths.size();
    constexpr std::size_t kNoKey = static_cast<std::size_t>(-1);
    std::size_t inKey = kNoKey;
    TextLines lines(text);
    std::string_view line;
    while (bestKey != 0 && lines.Next(line)) {
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            std::size_t at = 1;
            const std::optional<std::string> key = ReadEscaped(line, at, ']');
            inKey = kNoKey;
            for (std::size_t i = 0; key && i < bestKey; ++i) {
                if (SameRegName(*key, keyPaths[i])) {
                    inKey = i;
                    break;
                }
            }
        } else if (line.front() == '"' && inKey != kNoKey) {
            if (std::optional<std::string> value = StringOfValue(line, valueName, lines)) {
                best = std::move(value);
                bestKey = inKey;
                inKey = kNoKey;
            }
        }
    }
    return best;
}

bool IsWin64WineRegistry(std::string_view text) {
    // The line sits in the file's head, before the first key.
    const std::size_t firstKey = text.find("\n[");
    const std::string_view head = text.substr(0, firstKey);
    return head.find("#arch=win64") != std::string_view::npos;
}

} // namespace tessary
