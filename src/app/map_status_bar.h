#pragma once

class QStatusBar;
class QString;

namespace tessary {

class MapWindow;

// The frame's status bar says what a map window's open, Save or Fix did, from now on for as
// long as the window lives, and nothing once the window whose line it shows is closed; a line
// too long for the bar is cut short, and its tool tip says it in full.
void FollowMapStatus(QStatusBar* bar, MapWindow* map);

// A line of the frame's own (a failed open), in place of a map's.
void ShowFrameStatus(QStatusBar* bar, const QString& text, const QString& detail);

} // namespace tessary
