#include "app/frame_centring.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

// A 305 x 105 box on a 1280 x 1024 screen. The window manager's frame (4 px at the sides and
// the bottom, a 20 px title bar) arrives after the box is shown: it is then centred by its
// outer size, once, and left alone after that.
TEST(FrameCentring, CentresAgainOnceTheFrameIsKnown) {
    const QRect screen(0, 0, 1280, 1024);
    const QSize inner(305, 105);
    const QMargins none;
    const QMargins frame(4, 20, 4, 4);
    FrameCentring centring;
    EXPECT_EQ(centring.Place(screen, inner, none), QPoint(487, 459));
    EXPECT_EQ(centring.Place(screen, inner, none), std::nullopt);
    // Outer 313 x 129: the frame's top is 12 px higher than without it.
    EXPECT_EQ(centring.Place(screen, inner, frame), QPoint(483, 447));
    EXPECT_EQ(centring.Place(screen, inner, frame), std::nullopt); // moved by the user: stays

    FrameCentring framedAtOnce; // a platform that knows the frame before the box is shown
    EXPECT_EQ(framedAtOnce.Place(QRect(100, 0, 1280, 1024), inner, frame), QPoint(583, 447));
    EXPECT_EQ(framedAtOnce.Place(screen, inner, frame), std::nullopt);
}

} // namespace
} // namespace tessary
