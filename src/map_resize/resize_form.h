#pragma once

#include "isom/edit_isom.h"
#include "map_resize/map_resize.h"
#include "map_resize/resize_offset.h"
#include "scenario/section_list.h"
#include "terrain_view/rgba_image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessary {

// The sizes the "Resize Map" dialog offers in its width and height lists.
inline constexpr std::uint32_t kOfferedMapSides[] = {64, 96, 128, 192, 256};

// What the "Resize Map" dialog's controls say.
struct ResizeForm {
    std::string widthText, heightText;
    std::optional<Anchor> anchor; // none once an offset is typed
    TileOffset offset;            // the offset boxes; an anchor fills them
    std::uint16_t newTile = 0;
    IsomEditParams fill; // the four fill numbers
};

// What the dialog shows for a form: the offset the boxes then hold, whether OK can resize, and
// the sentence under the picture (what goes, or why OK cannot resize).
struct ResizeFormResult {
    TileOffset offset;
    bool ready = false;
    std::string sentence;
    MapResizeRequest request;
    ResizedSections planned; // the sections OK would write, when ready
};

// The form judged against the map's sections (`from` their size, `file` named in sentences).
ResizeFormResult JudgeResizeForm(const SectionList& sects, const MapSize& from,
                                 const ResizeForm& form, const std::string& file);

// The data a planned resize writes for the section called `name`; null when it leaves that
// section alone.
const std::string* PlannedSection(const SectionList& sects, const ResizedSections& planned,
                                  const char* name);

// A one-pixel frame in two colours (light inside, dark outside) around where the old map lies
// in a picture of the result at `pixelsPerTile`, clipped to the picture.
void OutlineOldMap(RgbaImage& image, const MapResizeReport& report, int pixelsPerTile);

// The pixels per tile at which the result fits in `side` pixels each way (1 to 8).
int ResizePictureScale(const MapSize& size, int side);

} // namespace tessary
