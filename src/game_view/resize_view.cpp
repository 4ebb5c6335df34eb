#include "game_view/resize_view.h"

#include "game_view/resize_marks.h"
#include "game_view/tile_pictures.h"
#include "terrain_view/drawn_tiles.h"
#include "terrain_view/isom_picture.h"
#include "terrain_view/tile_picture.h"

#include <algorithm>
#include <optional>

namespace tessary {

namespace {

constexpr Rgba kGround{255, 255, 255, 255};

RgbaImage Tiles(const Tileset* tileset, bool terrain, const std::string& mtxm, const MapSize& size,
                int scale, std::uint64_t& unresolved) {
    unresolved = 0;
    if (terrain) {
        return RenderTerrainAt(tileset, mtxm, size.width, size.height, scale, {}, unresolved);
    }
    return RenderTiles(mtxm, size.width, size.height, scale);
}

} // namespace

ResizeView::ResizeView(const SectionList& sects, const MapSize& from, const Tileset* tileset,
                       bool terrain, int side, const MarkerLayers& markers, int nowSide)
    : sects_(sects), from_(from), tileset_(tileset), terrain_(terrain || tileset != nullptr),
      side_(side), layers_(markers) {
    nowScale_ = ResizePictureScale(from_, nowSide > 0 ? nowSide : side_);
    now_ = Tiles(tileset_, terrain_, DrawnTiles(sects_, from_.width, from_.height), from_,
                 nowScale_, unresolvedNow_);
    DrawMarkers(MarkersOf(sects_), layers_, nowScale_, now_);
}

RgbaImage ResizeView::Render(const ResizeFormResult& result) {
    lefts_ = {};
    unresolvedAfter_ = 0;
    if (!result.ready) {
        return {};
    }
    const MapResizeReport& report = result.planned.report;
    const MapSize& to = report.to;

    RgbaImage now = now_;
    MarkRemovals(now, RemovedByResize(MarkersOf(sects_), to, report.offset), to, report.offset,
                 nowScale_);

    const int scale = ResizePictureScale(to, side_);
    const std::string* mtxm = PlannedSection(sects_, result.planned, "MTXM");
    RgbaImage tiles =
        Tiles(tileset_, terrain_, mtxm ? *mtxm : std::string(), to, scale, unresolvedAfter_);
    DrawMarkers(MarkersAfterResize(sects_, result.planned), layers_, scale, tiles);
    const std::string* isomData = PlannedSection(sects_, result.planned, "ISOM");
    RgbaImage isom = isomData ? RenderIsom(*isomData, {to.width, to.height}, scale) : RgbaImage();

    OutlineOldMap(tiles, report, scale);
    OutlineOldMap(isom, report, scale);

    const std::array<const RgbaImage*, kPictureCount> pictures{&now, &tiles, &isom};
    int width = 0, height = 0;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i]->IsEmpty()) {
            continue;
        }
        width += (width == 0 ? 0 : kGap);
        lefts_[i] = width;
        width += pictures[i]->Width();
        height = std::max(height, pictures[i]->Height());
    }
    RgbaImage all(width, height, kGround);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const RgbaImage& picture = *pictures[i];
        for (int y = 0; y < picture.Height(); ++y) {
            std::copy(picture.Row(y), picture.Row(y) + picture.Width(), all.Row(y) + lefts_[i]);
        }
    }
    return all;
}

} // namespace tessary
