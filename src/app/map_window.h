#pragma once

#include "app/app_services.h"
#include "isom/map_document.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QPushButton;

namespace tessary {

class NumberBox;

// MapDisp: the map window of one open scenario. It shows the boxes that describe the ISOM edit
// and the resizing workflow; the document does the work.
class MapWindow : public QWidget {
    Q_OBJECT
public:
    MapWindow(AppServices& services, const std::string& path, QWidget* parent = nullptr);
    ~MapWindow() override;

    MapDocument& Document() { return document_; }
    std::string Caption() const { return document_.Caption(); }
    void SetCaption(const std::string& path);

    // Reads the file and writes its size into the size boxes.
    Status LoadMap();
    // Applies the edit the boxes describe and writes the file; reports a failure.
    bool SaveMap();
    // "Fix the isometrics section".
    bool Repair();

    IsomEditParams EditParams() const;

    NumberBox* NewWid = nullptr;
    NumberBox* NewHei = nullptr;
    NumberBox* X1 = nullptr;
    NumberBox* Y1 = nullptr;
    NumberBox* X2 = nullptr;
    NumberBox* Y2 = nullptr;
    NumberBox* itFlags = nullptr;
    NumberBox* iTile = nullptr;
    NumberBox* iBorder = nullptr;
    NumberBox* ibFlags = nullptr;
    QCheckBox* UseNewIsom = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    // The client area of the window.
    static QSize ClientSize();

signals:
    // The sections held changed: after a Save or the repair.
    void DocumentChanged();

private:
    void BuildLayout();
    void Report(const Status& status);

    AppServices& services_;
    MapDocument document_;
};

} // namespace tessary
