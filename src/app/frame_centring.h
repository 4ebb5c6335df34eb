#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tessary {

// Centres a window on the screen by its outer frame. Under a window manager the frame is added
// only after the window is first shown, so the first placement counts the inner size alone;
// once the frame is known the window is placed once more, and then left where the user puts it.
class FrameCentring {
public:
    // Where the window's frame goes now, or nothing when it stays where it is.
    std::optional<QPoint> Place(const QRect& screen, const QSize& inner, const QMargins& frame) {
        const bool framed = !frame.isNull();
        if (placedWithFrame_ || (placed_ && !framed)) {
            return std::nullopt;
        }
        placed_ = true;
        placedWithFrame_ = framed;
        const QSize outer = inner.grownBy(frame);
        return QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                      screen.y() + (screen.height() - outer.height()) / 2);
    }

private:
    bool placed_ = false;
    bool placedWithFrame_ = false;
};

} // namespace tessary
