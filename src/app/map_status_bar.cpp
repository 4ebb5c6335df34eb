#include "app/map_status_bar.h"

#include "app/map_window.h"

#include <QStatusBar>

namespace tessary {

void FollowMapStatus(QStatusBar* bar, MapWindow* map) {
    bar->showMessage(map->StatusText());
    QObject::connect(map, &MapWindow::StatusChanged, bar,
                     [bar](const QString& text) { bar->showMessage(text); });
}

} // namespace tessary
