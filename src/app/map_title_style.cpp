#include "app/map_title_style.h"

#include "app/path_elision.h"

#include <QApplication>
#include <QFont>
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
    // A little room for the style's own margin around the text.
    return ElidedPath(widget->windowTitle(), metrics, label.width() - 4);
}

void MapTitleStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                       QPainter* painter, const QWidget* widget) const {
    if (control == CC_TitleBar) {
        if (const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
            QStyleOptionTitleBar shown(*titleBar);
            // Measured in bold: styles that draw the title in bold (Fusion) would otherwise cut
            // the end off again.
            QFont font = painter->font();
            font.setBold(true);
            shown.text = TitleText(*titleBar, widget, QFontMetrics(font));
            QProxyStyle::drawComplexControl(control, &shown, painter, widget);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

} // namespace tessary
