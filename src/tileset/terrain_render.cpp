#include "tileset/terrain_render.h"

#include "scenario/little_endian.h"
#include "terrain_view/picture_scale.h"

#include <algorithm>

namespace tessary {

namespace {

constexpr std::int32_t kNoSlot = -1;

Rgba BlendHalf(Rgba c, Rgba tint) {
    const auto half = [](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>((a + b + 1) / 2);
    };
    return {half(c.r, tint.r), half(c.g, tint.g), half(c.b, tint.b), 255};
}

int ClampTiles(std::uint32_t tiles) {
    return static_cast<int>(std::min<std::uint32_t>(tiles, kMaxPictureTiles));
}

} // namespace

bool IsTerrainScale(int pixelsPerTile) {
    return pixelsPerTile == 1 || pixelsPerTile == 2 || pixelsPerTile == 4 || pixelsPerTile == 8 ||
           pixelsPerTile == 16 || pixelsPerTile == 32;
}

TerrainRenderer::TerrainRenderer(const Tileset* tileset, const std::string& mtxm,
                                 std::uint32_t width, std::uint32_t height, int pixelsPerTile,
                                 TerrainOverlays overlays)
    : tileset_(tileset), mtxm_(mtxm), mapWidth_(width), width_(ClampTiles(width)),
      height_(ClampTiles(height)), scale_(IsTerrainScale(pixelsPerTile) ? pixelsPerTile : 1),
      overlays_(overlays) {
    if (tileset_ != nullptr) {
        state_.assign(tileset_->MegatileCount(), Megatile::Unknown);
        if (scale_ < kGamePixelsPerTile) {
            blockSlot_.assign(tileset_->MegatileCount() * 2, kNoSlot);
        }
    }
}

long TerrainRenderer::MegatileOf(std::uint32_t value) const {
    const std::uint32_t group = value >> 4;
    if (tileset_ == nullptr || group >= tileset_->groups.size()) {
        return -1;
    }
    return tileset_->groups[group][value & 15];
}

bool TerrainRenderer::Resolves(std::size_t megatile) {
    if (megatile >= state_.size()) {
        return false;
    }
    if (state_[megatile] == Megatile::Unknown) {
        const std::size_t miniTiles = tileset_->MiniTileCount();
        const auto* refs = &tileset_->megatileRefs[megatile * kMiniTilesPerMegatile];
        const bool all =
            std::all_of(refs, refs + kMiniTilesPerMegatile,
                        [miniTiles](std::uint32_t ref) { return (ref >> 1) < miniTiles; });
        state_[megatile] = all ? Megatile::Drawn : Megatile::Unresolved;
    }
    return state_[megatile] == Megatile::Drawn;
}

Rgba TerrainRenderer::GamePixel(std::size_t megatile, bool buildable, int x, int y) const {
    const std::size_t mini =
        static_cast<std::size_t>((y / kMiniTilePixels) * 4 + x / kMiniTilePixels);
    const std::uint32_t ref = tileset_->megatileRefs[megatile * kMiniTilesPerMegatile + mini];
    int px = x % kMiniTilePixels;
    if ((ref & 1) != 0) {
        px = kMiniTilePixels - 1 - px;
    }
    const std::size_t at = static_cast<std::size_t>(ref >> 1) * kVr4RecordBytes +
                           static_cast<std::size_t>((y % kMiniTilePixels) * kMiniTilePixels + px);
    Rgba c = tileset_->palette[static_cast<unsigned char>(tileset_->miniTiles[at])];
    if (!overlays_.Any()) {
        return c;
    }
    // A VF4 may hold fewer megatiles than the VX4 (a damaged or mismatched file): those past
    // its end have no flags.
    const std::size_t flagAt = megatile * kMiniTilesPerMegatile + mini;
    const std::uint16_t flags =
        flagAt < tileset_->megatileFlags.size() ? tileset_->megatileFlags[flagAt] : 0;
    if (overlays_.walkable && (flags & kMiniWalkable) != 0) {
        c = BlendHalf(c, kWalkableTint);
    }
    if (overlays_.highGround && (flags & kMiniHighGround) != 0) {
        c = BlendHalf(c, kHighGroundTint);
    } else if (overlays_.highGround && (flags & kMiniMidGround) != 0) {
        c = BlendHalf(c, kMidGroundTint);
    }
    if (overlays_.buildable && buildable) {
        c = BlendHalf(c, kBuildableTint);
    }
    return c;
}

const Rgba* TerrainRenderer::Block(std::size_t megatile, bool buildable) {
    std::int32_t& slot = blockSlot_[megatile * 2 + (buildable ? 1 : 0)];
    if (slot != kNoSlot) {
        return &blocks_[static_cast<std::size_t>(slot)];
    }
    slot = static_cast<std::int32_t>(blocks_.size());
    const int span = kGamePixelsPerTile / scale_;
    const unsigned count = static_cast<unsigned>(span * span);
    for (int oy = 0; oy < scale_; ++oy) {
        for (int ox = 0; ox < scale_; ++ox) {
            unsigned r = 0, g = 0, b = 0;
            for (int y = oy * span; y < (oy + 1) * span; ++y) {
                for (int x = ox * span; x < (ox + 1) * span; ++x) {
                    const Rgba c = GamePixel(megatile, buildable, x, y);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            blocks_.push_back({static_cast<std::uint8_t>((r + count / 2) / count),
                               static_cast<std::uint8_t>((g + count / 2) / count),
                               static_cast<std::uint8_t>((b + count / 2) / count), 255});
        }
    }
    return &blocks_[static_cast<std::size_t>(slot)];
}

void TerrainRenderer::DrawTileRow(int tileRow, Rgba* rows) {
    const int rowPixels = Width();
    for (int tx = 0; tx < width_; ++tx) {
        const std::uint64_t at =
            (static_cast<std::uint64_t>(tileRow) * mapWidth_ + static_cast<std::uint64_t>(tx)) * 2;
        long megatile = -1;
        bool buildable = false;
        if (at + 1 < mtxm_.size()) {
            const std::uint32_t value = little_endian::Load16(mtxm_.data() + at);
            megatile = MegatileOf(value);
            if (megatile >= 0 && overlays_.buildable) {
                const std::size_t group = value >> 4;
                buildable = group < tileset_->groupFlags.size() &&
                            (tileset_->groupFlags[group] & kGroupUnbuildable) == 0;
            }
        }
        Rgba* corner = rows + tx * scale_;
        if (megatile < 0 || !Resolves(static_cast<std::size_t>(megatile))) {
            ++unresolved_;
            for (int y = 0; y < scale_; ++y) {
                std::fill(corner + y * rowPixels, corner + y * rowPixels + scale_,
                          kUnresolvedTileColour);
            }
            continue;
        }
        const auto index = static_cast<std::size_t>(megatile);
        if (scale_ == kGamePixelsPerTile) {
            for (int y = 0; y < scale_; ++y) {
                for (int x = 0; x < scale_; ++x) {
                    corner[y * rowPixels + x] = GamePixel(index, buildable, x, y);
                }
            }
            continue;
        }
        const Rgba* block = Block(index, buildable);
        for (int y = 0; y < scale_; ++y) {
            std::copy(block + y * scale_, block + (y + 1) * scale_, corner + y * rowPixels);
        }
    }
}

RgbaImage RenderGameTerrain(const Tileset* tileset, const std::string& mtxm, std::uint32_t width,
                            std::uint32_t height, int pixelsPerTile, std::uint64_t& unresolved,
                            TerrainOverlays overlays) {
    TerrainRenderer renderer(tileset, mtxm, width, height, pixelsPerTile, overlays);
    RgbaImage image(renderer.Width(), renderer.Height());
    for (int row = 0; row < renderer.TileRows(); ++row) {
        renderer.DrawTileRow(row, image.Row(row * renderer.PixelsPerTile()));
    }
    unresolved = renderer.UnresolvedTiles();
    return image;
}

} // namespace tessary
