#pragma once

#include "app/app_services.h"
#include "interfaces/status.h"
#include "map_resize/map_resize.h"

class QWidget;

namespace tessary {

class MapWindow;

// Map, Resize Map...: the dialog for the map of `map`, or the reason the map cannot be resized.
// OK resizes and saves; Cancel changes nothing.
void ShowResizeMap(AppServices& services, QWidget* owner, MapWindow* map);

// What OK does: resizes the sections the window holds, writes them to its file (safely, as Save
// does: the file is replaced only once the new one is complete) and opens the file anew in the
// window. A failure is shown to the user and returned; the file and the window are then as
// they were.
Status ResizeMapInWindow(AppServices& services, MapWindow& map, const MapResizeRequest& request);

} // namespace tessary
