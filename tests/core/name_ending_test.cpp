#include "scenario/name_ending.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tessary {
namespace {

TEST(NameEnding, AsciiLettersMatchInEitherCaseAndEveryOtherByteExactly) {
    struct Case {
        std::string_view name;
        std::string_view ending;
        bool ends;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"map.chk", ".chk", true},
        {"MAP.CHK", ".chk", true},
        {"Map.ChK", ".CHK", true},
        {".png", ".png", true}, // the ending is the whole name
        {"a.png", "", true},    // every name ends in nothing
        {"png", ".png", false}, // shorter than the ending
        {"", ".chk", false},
        {"a.chk.bak", ".chk", false}, // the ending is in the middle
        {"a.chkx", ".chk", false},
        {"a.ch", ".chk", false},
        {"a_chk", ".chk", false}, // '_' is not '.' in another case
        {"a.CH[", ".ch{", false}, // '[' and '{' are 0x20 apart but no letters
        {"a.CH@", ".ch`", false},
        // Bytes above 0x7F are compared as they are: Latin-1 "\xC9" and "\xE9" are the two
        // cases of one letter there, and parts of different letters in UTF-8.
        {"caf\xC9", "caf\xE9", false},
        {"carte.\xC3\x89", ".\xC3\xA9", false},
        {"CARTE.\xC3\xA9", ".\xC3\xA9", true},
        {"a\0.chk"sv, ".CHK", true},
        {"a.chk\0"sv, ".chk", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndsWithIgnoringCase(c.name, c.ending), c.ends)
            << "\"" << c.name << "\" ends in \"" << c.ending << "\"";
    }
}

} // namespace
} // namespace tessary
