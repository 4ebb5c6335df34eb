#pragma once

#include "app/main_window.h"
#include "app/map_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <vector>

namespace tessary::test {

// The frame's map windows, in the order they were opened (previews and other windows left out).
inline std::vector<MapWindow*> OpenMaps(const MainWindow& window) {
    std::vector<MapWindow*> maps;
    for (QMdiSubWindow* sub : window.Area()->subWindowList()) {
        if (auto* map = qobject_cast<MapWindow*>(sub->widget())) {
            maps.push_back(map);
        }
    }
    return maps;
}

} // namespace tessary::test
