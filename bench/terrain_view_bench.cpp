// The ISOM picture of the largest map the game makes, 256 x 256, at 4 pixels per tile, beside
// the floor of the same output: a memset of an image of the same size.

#include "terrain_view/isom_picture.h"
#include "terrain_view/rgba_image.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace tessary::bench {
namespace {

constexpr std::uint32_t kSide = 256;
constexpr int kPixelsPerTile = 4;

// Every value a different type in a repeating run, so no two neighbours share a colour.
std::string IsomOf256() {
    std::string data;
    const std::size_t values = (kSide / 2 + 1) * (kSide + 1) * 4;
    data.reserve(values * 2);
    for (std::size_t i = 0; i < values; ++i) {
        const auto value = static_cast<std::uint16_t>((i % 97) << 4);
        data += static_cast<char>(value & 0xFF);
        data += static_cast<char>(value >> 8);
    }
    return data;
}

void IsomPicture256(benchmark::State& state) {
    const std::string data = IsomOf256();
    std::size_t bytes = 0;
    for (auto _ : state) {
        RgbaImage image = RenderIsom(data, {kSide, kSide}, kPixelsPerTile);
        bytes = image.ByteCount();
        benchmark::DoNotOptimize(image.Bytes());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(IsomPicture256)->Unit(benchmark::kMillisecond);

void MemsetOfTheSameImage(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>((kSide / 2 + 1) * 2 * kPixelsPerTile) *
                              (kSide + 1) * kPixelsPerTile * 4;
    for (auto _ : state) {
        std::vector<std::uint8_t> image(bytes); // fresh pages, as a new picture gets
        std::memset(image.data(), 0x7F, image.size());
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(MemsetOfTheSameImage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessary::bench
