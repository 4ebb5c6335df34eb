#include "app/map_title_style.h"

#include "app/path_elision.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionTitleBar>

namespace tessary {

MapTitleStyle::MapTitleStyle() : QProxyStyle(QApplication::style()->name()) {}

MapTitleStyle* MapTitleStyle::Shared() {
    static MapTitleStyle* shared = [] {
        auto* style = new MapTitleStyle;
        style->setParent(qApp); // goes with the application
        return style;
    }();
    return shared;
}

QString MapTitleStyle::TitleText(const QStyleOptionTitleBar& option, const QWidget* widget,
                                 const QFontMetrics& metrics) const {
    if (!widget || widget->windowTitle().isEmpty()) {
        return option.text;
    }
    const QRect label = subControlRect(CC_TitleBar, &option, SC_TitleBarLabel, widget);
    return ElidedPath(widget->windowTitle(), metrics, label.width());
}

void MapTitleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    if (control == CC_TitleBar) {
        if (const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
            QStyleOptionTitleBar shown(*titleBar);
            shown.text = TitleText(*titleBar, widget, painter->fontMetrics());
            QProxyStyle::drawComplexControl(control, &shown, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace tessary
