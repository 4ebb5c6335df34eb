#pragma once

#include "scenario/section_list.h"

#include <cstdint>
#include <string>

namespace tessary {

// What the map window's boxes say, read when an edit runs.
struct IsomEditParams {
    bool UseNewIsom = false;
    std::uint32_t NewWid = 0, NewHei = 0; // 0..256
    std::uint32_t X1 = 0, Y1 = 0;         // "Read from"
    std::uint32_t X2 = 0, Y2 = 0;         // "Place at"
    std::uint32_t itFlags = 0, iTile = 1, iBorder = 0, ibFlags = 0; // 0..15
};

// The width and height whose row layout the ISOM data in memory has.
struct IsomLayout {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
};

// The two-byte fill value built from the four fill boxes.
std::string IsomFill(const IsomEditParams& params);

// Fills, leaves or resizes the ISOM record. `layout` is the layout of isom.Data and becomes
// the new one after a resize.
void EditIsom(SectRec& isom, IsomLayout& layout, const IsomEditParams& params);

} // namespace tessary
