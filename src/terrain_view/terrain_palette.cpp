#include "terrain_view/terrain_palette.h"

#include <algorithm>

namespace tessary {

namespace {

// Paul Tol's "muted" qualitative scheme: nine colours that stay apart for the common forms of
// colour blindness and in grey scale. The scheme's own "bad data" grey is the checker's.
constexpr Rgba kMuted[] = {
    {0xCC, 0x66, 0x77, 0xFF}, // rose
    {0x33, 0x22, 0x88, 0xFF}, // indigo
    {0xDD, 0xCC, 0x77, 0xFF}, // sand
    {0x11, 0x77, 0x33, 0xFF}, // green
    {0x88, 0xCC, 0xEE, 0xFF}, // cyan
    {0x88, 0x22, 0x55, 0xFF}, // wine
    {0x44, 0xAA, 0x99, 0xFF}, // teal
    {0x99, 0x99, 0x33, 0xFF}, // olive
    {0xAA, 0x44, 0x99, 0xFF}, // purple
};
constexpr std::uint32_t kBase = sizeof kMuted / sizeof kMuted[0];

// Types beyond the nine reuse the hues, darker, so a variant never looks like a tinted cell.
std::uint8_t Darken(std::uint8_t channel, int percent) {
    return static_cast<std::uint8_t>(channel * (100 - percent) / 100);
}

} // namespace

Rgba TerrainColour(std::uint32_t type) {
    const std::uint32_t slot = type % kTerrainColourCount;
    // The darker rounds shift the hues by a few places so that neighbouring numbers, which
    // often lie side by side on a map, never share a hue.
    const std::uint32_t round = slot / kBase;
    const Rgba base = kMuted[(slot + round * 4) % kBase];
    const int percent = round == 0 ? 0 : (round == 1 ? 35 : 60);
    return {Darken(base.r, percent), Darken(base.g, percent), Darken(base.b, percent), 0xFF};
}

Rgba CheckerColour(int x, int y, int pixelsPerTile) {
    const int square = std::max(1, pixelsPerTile / 2);
    return ((x / square + y / square) & 1) == 0 ? kCheckerLight : kCheckerDark;
}

Rgba FillTint(Rgba colour) {
    const auto half = [](std::uint8_t c) { return static_cast<std::uint8_t>((c + 255 + 1) / 2); };
    return {half(colour.r), half(colour.g), half(colour.b), colour.a};
}

} // namespace tessary
