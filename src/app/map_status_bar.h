#pragma once

class QStatusBar;

namespace tessary {

class MapWindow;

// The frame's status bar says what a map window's open, Save or Fix did, from now on for as
// long as the window lives; its tool tip says it in full.
void FollowMapStatus(QStatusBar* bar, MapWindow* map);

} // namespace tessary
