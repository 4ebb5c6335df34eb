#include "map_resize/resize_form.h"

#include "map_resize/resize_text.h"
#include "terrain_view/picture_scale.h"

#include <algorithm>

namespace tessary {

namespace {

constexpr Rgba kOutline{255, 255, 255, 255};
constexpr Rgba kOutlineShadow{0, 0, 0, 255};

// A side as typed: 1 to 256, digits only.
bool SideValue(const std::string& text, std::uint32_t& value) {
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    value = static_cast<std::uint32_t>(std::stoul(text));
    return value >= 1 && value <= kMaxMapSide;
}

} // namespace

const std::string* PlannedSection(const SectionList& sects, const ResizedSections& planned,
                                  const char* name) {
    for (const ResizedSections::Replacement& replacement : planned.replacements) {
        if (sects.At(replacement.index).name == name) {
            return &replacement.data;
        }
    }
    return nullptr;
}

void OutlineOldMap(RgbaImage& image, const MapResizeReport& report, int pixelsPerTile) {
    const int left = report.offset.dx * pixelsPerTile;
    const int top = report.offset.dy * pixelsPerTile;
    const int right = left + static_cast<int>(report.from.width) * pixelsPerTile;
    const int bottom = top + static_cast<int>(report.from.height) * pixelsPerTile;
    const auto plot = [&](int x, int y, Rgba colour) {
        if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height()) {
            image.At(x, y) = colour;
        }
    };
    // Two rings, light inside and dark outside, so the frame shows on any terrain.
    for (int ring = 0; ring < 2; ++ring) {
        const Rgba colour = ring == 0 ? kOutline : kOutlineShadow;
        const int l = left - ring, t = top - ring, r = right - 1 + ring, b = bottom - 1 + ring;
        for (int x = l; x <= r; ++x) {
            plot(x, t, colour);
            plot(x, b, colour);
        }
        for (int y = t; y <= b; ++y) {
            plot(l, y, colour);
            plot(r, y, colour);
        }
    }
}

ResizeFormResult JudgeResizeForm(const SectionList& sects, const MapSize& from,
                                 const ResizeForm& form, const std::string& file) {
    ResizeFormResult result;
    result.offset = form.offset;
    MapSize to;
    if (!SideValue(form.widthText, to.width)) {
        result.sentence = "The width must be a whole number from 1 to 256.";
        return result;
    }
    if (!SideValue(form.heightText, to.height)) {
        result.sentence = "The height must be a whole number from 1 to 256.";
        return result;
    }
    if (form.anchor) {
        result.offset = AnchorOffset(*form.anchor, from, to);
    }
    result.request.size = to;
    result.request.offset = result.offset;
    result.request.newTile = form.newTile;
    result.request.fill = form.fill;
    if (auto refusal = PlanMapResize(sects, result.request, file, result.planned)) {
        result.sentence = refusal->sentence;
        return result;
    }
    result.ready = true;
    result.sentence = RemovalSentence(result.planned.report);
    return result;
}

int ResizePictureScale(const MapSize& size, int side) {
    const int longest = static_cast<int>(std::max({size.width, size.height, 1u}));
    return ClampPixelsPerTile(side / longest);
}

} // namespace tessary
