#pragma once

#include <QFont>
#include <QRect>

namespace tessary {

// Form layouts are given in twips; 15 twips make one logical pixel at 96 dpi.
constexpr int Twips(int twips) {
    return twips / 15;
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// The forms' font: an 8-point sans serif, so captions fit the positions of the layouts.
inline QFont FormFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8);
    return font;
}

} // namespace tessary
