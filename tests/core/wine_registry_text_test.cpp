#include "registry_text/wine_registry_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessary {
namespace {

// Key names are given with single backslashes, while the file doubles them. The plain key comes
// first and so wins over the Wow6432Node one.
const std::vector<std::string> kGameKeys{
    "Software\\Blizzard Entertainment\\Starcraft",
    "Software\\Wow6432Node\\Blizzard Entertainment\\Starcraft"};

// Puts the head of a 32-bit prefix before the keys, with the blank lines that separate it from
// them, so a case has to spell out only what it is about.
std::string Registry(const std::string& keysAndValues) {
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n" +
           keysAndValues;
}

// The text is a std::string so that it can hold a zero byte, as the last case does; nullopt means
// that no usable value may be found.
struct Case {
    const char* what;
    std::string text;
    std::optional<std::string> installPath;
};

class WineRegistryText : public ::testing::TestWithParam<Case> {};

TEST_P(WineRegistryText, FindsTheValueAsWineWroteIt) {
    EXPECT_EQ(FindWineRegistryString(GetParam().text, kGameKeys, "InstallPath"),
              GetParam().installPath);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WineRegistryText,
    ::testing::Values(
        Case{"plain",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 1700000000\n"
                      "#time=1da0000000000000\n"
                      "\"Program\"=\"C:\\\\Games\\\\StarCraft\\\\StarCraft.exe\"\n"
                      "\"InstallPath\"=\"C:\\\\Games\\\\StarCraft\"\n"),
             "C:\\Games\\StarCraft"},
        Case{"names in another letter case, lines ending in CR LF",
             Registry("[software\\\\BLIZZARD ENTERTAINMENT\\\\StarCraft] 1700000000\r\n"
                      "\"installpath\"=\"D:\\\\SC\"\r\n"),
             "D:\\SC"},
        Case{"the 32-bit key of a 64-bit prefix",
             Registry("[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=\"C:\\\\Program Files (x86)\\\\StarCraft\"\n"),
             "C:\\Program Files (x86)\\StarCraft"},
        Case{"the first key given wins over the second",
             Registry("[Software\\\\Wow6432Node\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=\"C:\\\\second\"\n"
                      "[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=\"C:\\\\first\"\n"),
             "C:\\first"},
        Case{"characters beyond ASCII in \\x escapes, short and long, and a surrogate pair",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=\"C:\\\\Spiele\\\\Gr\\xfc\\x00dfe\\\\\\xd83d\\xde00\"\n"),
             "C:\\Spiele\\Gr\xc3\xbc\xc3\x9f"
             "e\\\xf0\x9f\x98\x80"},
        Case{"quotes, octal and a lone surrogate",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=\"C:\\\\\\\"q\\\"\\101\\xd800\"\n"),
             "C:\\\"q\"A\xef\xbf\xbd"},
        Case{"the one-letter escapes of control characters",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=\"\\a\\b\\e\\f\\n\\r\\t\\v\\q\"\n"),
             "\a\b\x1b\f\n\r\t\vq"},
        Case{"an expandable string",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=str(2):\"C:\\\\SC\"\n"),
             "C:\\SC"},
        Case{"a string without its terminating zero, as bytes over three lines",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=hex(1):43,00,3a,00,5c,00,\\\n"
                      "  53,00,43,00,\\\n"
                      "  e9,00\n"
                      "\"Other\"=\"x\"\n"),
             "C:\\SC\xc3\xa9"},
        Case{"bytes cut off after a backslash",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=hex(1):43,00,\\\n"),
             std::nullopt},
        Case{"a key whose name holds an escaped bracket is another key",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft\\]] 17\n"
                      "\"InstallPath\"=\"C:\\\\wrong\"\n"),
             std::nullopt},
        Case{"a value of a key below the game's",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft\\\\Maps] 17\n"
                      "\"InstallPath\"=\"C:\\\\wrong\"\n"),
             std::nullopt},
        Case{"a number is no folder",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=dword:00000001\n"),
             std::nullopt},
        Case{"a string cut off at the end of its line",
             Registry("[Software\\\\Blizzard Entertainment\\\\Starcraft] 17\n"
                      "\"InstallPath\"=\"C:\\\\SC\n"),
             std::nullopt},
        Case{"no such key", Registry("[Software\\\\Wine] 17\n\"InstallPath\"=\"C:\\\\SC\"\n"),
             std::nullopt},
        Case{"not a registry at all", std::string("\x00\xff[\"\\", 5), std::nullopt}));

// Which of three keys gives the value, whatever order the file lists them in.
TEST(WineRegistryText, TakesTheValueOfTheFirstKeyGivenThatHoldsOne) {
    const std::vector<std::string> keys{"Software\\A", "Software\\B", "Software\\C"};
    // Adds only the quote that opens the value name; the argument brings the closing one, as in
    // InstallPath"="a". That lets a case pass a dword, bytes over two lines or even a second value
    // through the same helper.
    const auto key = [](const char* name, const char* value) {
        return "[Software\\\\" + std::string(name) + "] 17\n\"" + value + "\n";
    };
    // A key earlier in the list must win even when it comes later in the file, so the search
    // cannot stop at the first match it meets. A key that has no such value, or only a number,
    // passes the turn to the next one. Within a key the first value of the name counts, and a key
    // listed twice is treated as one. The bytes 61,00,31,00 read as "a1".
    const struct {
        const char* what;
        std::string text;
        std::optional<std::string> value;
    } cases[] = {
        {"the first key listed first",
         Registry(key("A", "InstallPath\"=\"a\"") + key("B", "InstallPath\"=\"b\"")), "a"},
        {"the first key listed last",
         Registry(key("C", "InstallPath\"=\"c\"") + key("B", "InstallPath\"=\"b\"") +
                  key("A", "InstallPath\"=\"a\"")),
         "a"},
        {"the second key after the third, the first without the value",
         Registry(key("C", "InstallPath\"=\"c\"") + key("A", "Other\"=\"x\"") +
                  key("B", "InstallPath\"=\"b\"")),
         "b"},
        {"the first key's value as bytes, after the second key's",
         Registry(key("B", "InstallPath\"=\"b\"") +
                  key("A", "InstallPath\"=hex(1):61,00,\\\n  31,00")),
         "a1"},
        {"a key's first value of the name wins over a later one",
         Registry(key("A", "InstallPath\"=\"a\"\n\"InstallPath\"=\"later\"")), "a"},
        {"a value the first key cannot give as text leaves the second key's",
         Registry(key("A", "InstallPath\"=dword:00000001") + key("B", "InstallPath\"=\"b\"")), "b"},
        {"the first key listed twice, its value in the second listing",
         Registry(key("A", "Other\"=\"x\"") + key("B", "InstallPath\"=\"b\"") +
                  key("A", "InstallPath\"=\"a\"")),
         "a"},
        {"only a key not asked for", Registry(key("D", "InstallPath\"=\"d\"")), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindWineRegistryString(c.text, keys, "InstallPath"), c.value) << c.what;
    }
}

TEST(WineRegistryText, TellsA64BitPrefixByItsHead) {
    // Registry writes #arch=win32 into its head, so the first and the last text are 32-bit
    // prefixes; the middle one has win64 there, above its first key.
    EXPECT_FALSE(IsWin64WineRegistry(Registry("")));
    EXPECT_TRUE(IsWin64WineRegistry("WINE REGISTRY Version 2\n\n#arch=win64\n\n[Software] 1\n"));
    // A value that merely holds the words is no mark of the prefix.
    EXPECT_FALSE(IsWin64WineRegistry(Registry("[Software] 1\n\"x\"=\"#arch=win64\"\n")));
}

} // namespace
} // namespace tessary
