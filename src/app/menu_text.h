#pragma once

#include <QString>

namespace tessary {

// A caption shown literally as a menu item's text: every "&" doubled, so none becomes an access
// key ("R&D map.scm" stays "R&D map.scm").
inline QString LiteralMenuText(QString caption) {
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace tessary
