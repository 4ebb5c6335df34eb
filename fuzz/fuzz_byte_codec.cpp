// The byte codec with any arguments: the little-endian integers agree with a reference built
// from shifts and give the number back.
#include "fuzz_check.h"
#include "scenario/little_endian.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

namespace {

namespace le = tessary::little_endian;

// The reference: bytes at `offset` of `text`, low byte first, bytes past the end as zero.
std::uint64_t Reference(const std::string& text, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        const std::size_t at = offset + i;
        value = value << 8 | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0u);
    }
    return value;
}

void CheckIntegers(FuzzedDataProvider& in) {
    const std::string text = in.ConsumeRandomLengthString(64);
    const auto offset = in.ConsumeIntegralInRange<std::size_t>(0, 72);
    FUZZ_CHECK(le::Load16OrZero(text, offset) == Reference(text, offset, 2));
    FUZZ_CHECK(le::Load32OrZero(text, offset) == Reference(text, offset, 4));
    if (offset + 4 <= text.size()) {
        FUZZ_CHECK(le::Load32(text.data() + offset) == Reference(text, offset, 4));
    }

    const auto number = in.ConsumeIntegral<std::uint32_t>();
    const std::string bytes = le::Bytes32(number);
    FUZZ_CHECK(bytes.size() == 4 && Reference(bytes, 0, 4) == number);
    FUZZ_CHECK(le::Load32(bytes.data()) == number);
    FUZZ_CHECK(le::Bytes16(static_cast<std::uint16_t>(number)) == bytes.substr(0, 2));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    CheckIntegers(in);
    return 0;
}
