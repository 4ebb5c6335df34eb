#pragma once

// What the windows hold, found the way a user finds it: by the frame's workspace and the
// children's object names, not through accessors of the windows' own.

#include "app/main_window.h"
#include "app/map_window.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QString>

#include <vector>

namespace tessary::test {

// The frame's workspace, where the map windows and the other child windows open.
inline QMdiArea* Workspace(const MainWindow& window) {
    return qobject_cast<QMdiArea*>(window.centralWidget());
}

// The frame's map windows, in the order they were opened (previews and other windows left out).
inline std::vector<MapWindow*> OpenMaps(const MainWindow& window) {
    std::vector<MapWindow*> maps;
    for (QMdiSubWindow* sub : Workspace(window)->subWindowList()) {
        if (auto* map = qobject_cast<MapWindow*>(sub->widget())) {
            maps.push_back(map);
        }
    }
    return maps;
}

// What the status bar says of the maps now (empty before any map has said anything).
inline QString MapStatusText(const QStatusBar* bar) {
    const auto* line =
        bar->findChild<const QLabel*>(QStringLiteral("mapStatus"), Qt::FindDirectChildrenOnly);
    return line != nullptr ? line->text() : QString();
}

} // namespace tessary::test
