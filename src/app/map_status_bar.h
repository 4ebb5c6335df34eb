#pragma once

class QStatusBar;
class QString;

namespace tessary {

class MapWindow;

// The frame's status bar says what a map window's open, Save or Fix did, from now on for as
// long as the window lives; its tool tip says it in full.
void FollowMapStatus(QStatusBar* bar, MapWindow* map);

// What the status bar says of the maps now (empty before any map has said anything).
QString MapStatusText(const QStatusBar* bar);

} // namespace tessary
