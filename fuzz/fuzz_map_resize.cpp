// The whole-map resize with any request and any chunk data. Planning never changes the
// sections; a resize happens only for a size of 1 to 256 each way and a move by whole
// diamonds, and then gives every rewritten section the length of the new size, keeps or
// removes every placed record, and leaves every other section byte for byte in its place.
#include "fuzz_check.h"
#include "map_resize/map_resize.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using tessary::SectionList;

std::uint32_t U16At(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::size_t RecordBytes(const std::string& id) {
    return id == "UNIT" ? 36 : id == "THG2" ? 10 : id == "DD2 " ? 8 : id == "MRGN" ? 20 : 0;
}

bool Rewritten(const std::string& id) {
    return id == "DIM " || id == "MTXM" || id == "TILE" || id == "MASK" || id == "ISOM" ||
           RecordBytes(id) != 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    tessary::MapResizeRequest request;
    // Mostly sizes and offsets a user would give, sometimes anything.
    const bool usual = in.ConsumeBool();
    request.size.width = usual ? in.ConsumeIntegralInRange<std::uint32_t>(1, 256)
                               : in.ConsumeIntegral<std::uint32_t>();
    request.size.height = usual ? in.ConsumeIntegralInRange<std::uint32_t>(1, 256)
                                : in.ConsumeIntegral<std::uint32_t>();
    request.offset.dx = usual ? 2 * in.ConsumeIntegralInRange<std::int32_t>(-130, 130)
                              : in.ConsumeIntegral<std::int32_t>();
    request.offset.dy = usual ? in.ConsumeIntegralInRange<std::int32_t>(-260, 260)
                              : in.ConsumeIntegral<std::int32_t>();
    request.newTile = in.ConsumeIntegral<std::uint16_t>();
    request.fill.tile = in.ConsumeIntegral<std::uint32_t>();
    request.fill.border = in.ConsumeIntegral<std::uint32_t>();

    SectionList sects;
    sects.SplitSects(in.ConsumeRemainingBytesAsString());
    const SectionList& view = sects;
    const std::string before = sects.JoinSects();

    tessary::ResizedSections planned;
    const auto refusal = tessary::PlanMapResize(sects, request, "fuzzed.chk", planned);
    FUZZ_CHECK(sects.JoinSects() == before);
    if (refusal) {
        FUZZ_CHECK(refusal->sentence.find("\"fuzzed.chk\"") != std::string::npos);
        return 0;
    }
    const auto& to = request.size;
    FUZZ_CHECK(to.width >= 1 && to.width <= 256 && to.height >= 1 && to.height <= 256);
    FUZZ_CHECK(tessary::IsDiamondOffset(request.offset));

    // What the list held before, slot by slot.
    std::vector<tessary::SectRec> old;
    for (std::int32_t i = 0; i < sects.SlotCount(); ++i) {
        old.emplace_back(view.Slot(i));
    }
    tessary::ApplyMapResize(sects, planned);
    FUZZ_CHECK(sects.SlotCount() == static_cast<std::int32_t>(old.size()));

    const std::uint64_t tiles = std::uint64_t{to.width} * to.height;
    const tessary::MapResizeReport& report = planned.report;
    for (std::int32_t i = 1; i < sects.SlotCount(); ++i) {
        const tessary::SectView now = view.Slot(i);
        const tessary::SectRec& was = old[static_cast<std::size_t>(i)];
        FUZZ_CHECK(now.ID == was.ID);
        if (!Rewritten(now.ID)) {
            FUZZ_CHECK(now.Size == was.Size && now.Data == was.Data);
            continue;
        }
        FUZZ_CHECK(now.Size >= 0);
        const std::string bytes(now.Data);
        if (now.ID == "DIM ") {
            FUZZ_CHECK(bytes.size() == was.Data.size() && now.Size == was.Size);
            FUZZ_CHECK(U16At(bytes, 0) == to.width && U16At(bytes, 2) == to.height);
            FUZZ_CHECK(bytes.compare(4, std::string::npos, was.Data, 4) == 0);
        } else if (now.ID == "MTXM" || now.ID == "TILE") {
            FUZZ_CHECK(bytes.size() == tiles * 2);
        } else if (now.ID == "MASK") {
            FUZZ_CHECK(bytes.size() == tiles);
        } else if (now.ID == "ISOM") {
            FUZZ_CHECK(bytes.size() == (to.width / 2 + 1) * 8 * std::uint64_t{to.height + 1});
        } else if (now.ID == "MRGN") {
            FUZZ_CHECK(bytes.size() == was.Data.size());
        } else {
            const std::size_t record = RecordBytes(now.ID);
            const tessary::RecordCount& count = now.ID == "UNIT"   ? report.units
                                                : now.ID == "THG2" ? report.sprites
                                                                   : report.doodads;
            FUZZ_CHECK(bytes.size() % record == 0);
            FUZZ_CHECK(count.kept == bytes.size() / record);
            FUZZ_CHECK(count.kept + count.removed == was.Data.size() / record);
        }
        if (now.ID != "DIM ") {
            FUZZ_CHECK(static_cast<std::size_t>(now.Size) == now.Data.size());
        }
    }
    return 0;
}
