#include "app/map_status_bar.h"

#include "app/map_window.h"

#include <QStatusBar>

namespace tessary {

void FollowMapStatus(QStatusBar* bar, MapWindow* map) {
    const auto show = [bar, map] {
        bar->showMessage(map->StatusText());
        // The line may be cut short by the frame's width; the tip holds all of it.
        bar->setToolTip(map->StatusDetail());
    };
    show();
    QObject::connect(map, &MapWindow::StatusChanged, bar, show);
}

} // namespace tessary
