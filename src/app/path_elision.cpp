#include "app/path_elision.h"

#include <algorithm>

namespace tessary {

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width) {
        return path;
    }
    const QString ellipsis = QStringLiteral("…");
    // The last separator of either kind, since a path may come from either kind of system.
    const qsizetype separator =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (separator > 0) {
        const QString tail = path.mid(separator); // the separator and the file name
        const int headWidth = width - metrics.horizontalAdvance(tail);
        if (headWidth >= metrics.horizontalAdvance(ellipsis)) {
            QString head = metrics.elidedText(path.left(separator), Qt::ElideRight, headWidth);
            return (head.isEmpty() ? ellipsis : head) + tail;
        }
    }
    return metrics.elidedText(path, Qt::ElideLeft, width);
}

} // namespace tessary
