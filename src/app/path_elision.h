#pragma once

#include <QFontMetrics>
#include <QString>

namespace tessary {

// A path as drawn in `width` pixels: whole when it fits; otherwise the start of its folder,
// "…", and the file name, so the name stays readable. A name too long even for that keeps its
// end.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);

} // namespace tessary
