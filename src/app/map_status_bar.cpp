#include "app/map_status_bar.h"

#include "app/map_window.h"

#include <QLabel>
#include <QStatusBar>

namespace tessary {

namespace {

const char* const kLabelName = "mapStatus";

// A widget of the bar rather than its temporary message: a menu's hints replace the message
// for as long as the pointer is over the menu, and the message would be gone afterwards.
QLabel* StatusLabel(QStatusBar* bar) {
    auto* label = bar->findChild<QLabel*>(kLabelName, Qt::FindDirectChildrenOnly);
    if (label == nullptr) {
        label = new QLabel(bar);
        label->setObjectName(kLabelName);
        bar->addWidget(label, 1);
    }
    return label;
}

} // namespace

void FollowMapStatus(QStatusBar* bar, MapWindow* map) {
    QLabel* label = StatusLabel(bar);
    const auto show = [bar, label, map] {
        label->setText(map->StatusText());
        // The line may be cut short by the frame's width; the tip holds all of it.
        bar->setToolTip(map->StatusDetail());
    };
    show();
    QObject::connect(map, &MapWindow::StatusChanged, label, show);
}

QString MapStatusText(const QStatusBar* bar) {
    const auto* label = bar->findChild<const QLabel*>(kLabelName, Qt::FindDirectChildrenOnly);
    return label != nullptr ? label->text() : QString();
}

} // namespace tessary
