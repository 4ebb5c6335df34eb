#pragma once

#include "terrain_view/rgba_image.h"

#include <QImage>

namespace tessary {

// A copy of a picture of the core as a QImage (a null image for an empty picture).
inline QImage ToQImage(const RgbaImage& image) {
    if (image.IsEmpty()) {
        return {};
    }
    return QImage(image.Bytes(), image.Width(), image.Height(), image.Width() * 4,
                  QImage::Format_RGBA8888)
        .copy();
}

} // namespace tessary
