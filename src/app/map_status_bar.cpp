#include "app/map_status_bar.h"

#include "app/map_window.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>

namespace tessary {

namespace {

const char* const kLabelName = "mapStatus";

// A line that never widens the frame: cut at the right with an ellipsis when the bar is too
// narrow for it, the whole of it in the bar's tool tip.
class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent) : QLabel(parent) {
        setObjectName(QString::fromLatin1(kLabelName));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(1);
    }

    const QObject* owner = nullptr; // the map whose line is shown, if any; only compared

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

// A widget of the bar rather than its temporary message: a menu's hints replace the message
// for as long as the pointer is over the menu, and the message would be gone afterwards.
StatusLine* Line(QStatusBar* bar) {
    auto* line = bar->findChild<StatusLine*>(kLabelName, Qt::FindDirectChildrenOnly);
    if (line == nullptr) {
        line = new StatusLine(bar);
        bar->addWidget(line, 1);
    }
    return line;
}

void Show(QStatusBar* bar, const QString& text, const QString& detail) {
    StatusLine* line = Line(bar);
    line->setText(text);
    bar->setToolTip(detail);
    line->update();
}

} // namespace

void FollowMapStatus(QStatusBar* bar, MapWindow* map) {
    StatusLine* line = Line(bar);
    const auto show = [bar, line, map] {
        line->owner = map;
        Show(bar, map->StatusText(), map->StatusDetail());
    };
    show();
    QObject::connect(map, &MapWindow::StatusChanged, line, show);
    // A closed map's line would speak of a window that is gone.
    QObject::connect(map, &QObject::destroyed, line, [bar, line](QObject* gone) {
        if (line->owner == gone) {
            line->owner = nullptr;
            Show(bar, {}, {});
        }
    });
}

void ShowFrameStatus(QStatusBar* bar, const QString& text, const QString& detail) {
    Line(bar)->owner = nullptr;
    Show(bar, text, detail);
}

} // namespace tessary
