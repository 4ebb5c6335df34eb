// Any sequence of keys, caret moves and pasted text on a number box: after every step the text
// is a non-empty string of digits whose value is within the limit, and the caret and selection
// lie inside it.
#include "forms/number_box_rules.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

void CheckBox(const tessary::NumberBoxState& s, const std::string& limitDigits) {
    FUZZ_CHECK(!s.text.empty());
    FUZZ_CHECK(tessary::DigitsOnly(s.text) == s.text);
    FUZZ_CHECK(tessary::CompareDigitValues(s.text, limitDigits) <= 0);
    FUZZ_CHECK(s.caret <= s.text.size());
    FUZZ_CHECK(s.selectionStart <= s.text.size());
    FUZZ_CHECK(s.selectionLength <= s.text.size() - s.selectionStart);
}

char32_t NextCharacter(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return tessary::kBackspaceCharacter;
    case 1:
        return in.ConsumeIntegral<char32_t>(); // anything a key can carry
    default:
        return static_cast<char32_t>(U'0' + in.ConsumeIntegralInRange<int>(0, 9));
    }
}

// Positions come from the input unchecked: the rules must cope with stale ones too.
void MoveCaret(FuzzedDataProvider& in, tessary::NumberBoxState& s) {
    const std::size_t reach = s.text.size() + 3;
    s.caret = in.ConsumeIntegralInRange<std::size_t>(0, reach);
    s.selectionStart = in.ConsumeIntegralInRange<std::size_t>(0, reach);
    s.selectionLength = in.ConsumeIntegralInRange<std::size_t>(0, reach);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string limitText = in.ConsumeRandomLengthString(24);
    std::string limitDigits = tessary::DigitsOnly(limitText);
    if (limitDigits.empty()) {
        limitDigits = "0";
    }

    tessary::NumberBoxState box;
    box.text = in.ConsumeRandomLengthString(24);
    MoveCaret(in, box);
    box = tessary::ApplyChangeRule(box, limitText);
    CheckBox(box, limitDigits);

    while (in.remaining_bytes() > 0) {
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
            MoveCaret(in, box);
            break;
        case 1: {
            // Text that arrives other than by typing (a paste) replaces the selection.
            tessary::NumberBoxState pasted = tessary::ApplyChangeRule(box, limitText);
            const std::size_t at = std::min(pasted.selectionStart, pasted.text.size());
            pasted.text.replace(at, pasted.selectionLength, in.ConsumeRandomLengthString(12));
            pasted.selectionLength = 0;
            box = tessary::ApplyChangeRule(pasted, limitText);
            CheckBox(box, limitDigits);
            break;
        }
        default: {
            const char32_t character = NextCharacter(in);
            const tessary::KeyRuleResult result = tessary::ApplyKeyRule(box, character, limitText);
            CheckBox(result.state, limitDigits);
            if (character != tessary::kBackspaceCharacter &&
                (character < U'0' || character > U'9')) {
                FUZZ_CHECK(result.discarded);
            }
            box = result.state;
            break;
        }
        }
    }
    return 0;
}
