#pragma once

#include <QProxyStyle>

class QStyleOptionTitleBar;

namespace tessary {

// The look of the application's style, except that a map window's title bar shows a long path
// with its file name kept (the start of the folder, "…", the name) where the style would cut
// off the end. The caption itself, the window's title, stays the full path.
class MapTitleStyle : public QProxyStyle {
    Q_OBJECT
public:
    MapTitleStyle();

    // The one instance the map windows share, for the whole run.
    static MapTitleStyle* Shared();

    // The text drawn for the title of `widget` with `option`, in the font `metrics` measures.
    QString TitleText(const QStyleOptionTitleBar& option, const QWidget* widget,
                      const QFontMetrics& metrics) const;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

} // namespace tessary
