#pragma once

#include "app/app_services.h"
#include "game_view/tile_pictures.h"
#include "terrain_view/terrain_pictures.h"
#include "tileset/marker_drawing.h"
#include "tileset/terrain_render.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QScrollArea;
class QTimer;

namespace tessary {

class MapWindow;
class TerrainCanvas;

// The terrain of one map window in three pictures side by side: the ISOM data as it is, as the
// next Save would write it with the boxes as they are now, and the tiles: drawn as the game
// draws them when the game data is found, else in the colours of their values, with the
// markers and overlays the user switches on. A line under the pictures says which the tiles
// are. It follows the boxes as they are typed into and closes with its map window.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    PreviewWindow(AppServices& services, MapWindow* map, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    MapWindow* Map() const { return map_; }
    // "CAPTION - Preview".
    static QString TitleFor(const QString& mapCaption);

    // Zoom: 0 fits the pictures to the window, 1 to 8 are pixels per tile.
    void SetZoom(int pixelsPerTile);
    int Zoom() const { return zoom_; }
    const TerrainPictures& Pictures() const { return pictures_; }
    // The pictures with their titles, as shown.
    QImage ShownImage() const;
    // Whether the tiles are drawn from the game data.
    bool ShowsGameTerrain() const { return gameTerrain_; }

    // The markers and overlays drawn over the tiles, as their boxes set them.
    MarkerLayers Markers() const;
    TerrainOverlays Overlays() const;

    // Draws the pictures again from the map window's boxes and sections, at once.
    void Refresh();
    // Draws them again once the events in hand are handled, so a burst of typing costs one.
    void ScheduleRefresh();

    // Writes what is shown as a PNG file; false (after a message) when that fails.
    bool ExportTo(const QString& path);
    // Asks for the file to export to; empty for Cancel. Tests replace it.
    std::function<QString(QWidget* owner, const QString& suggested)> askExportPath;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowPoint(TerrainLayer layer, int x, int y);
    int FittingPixelsPerTile() const;

    AppServices& services_;
    QPointer<MapWindow> map_;
    int zoom_ = 0;
    TerrainPictures pictures_;
    QComboBox* zoomBox_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    TerrainCanvas* canvas_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* terrainLine_ = nullptr;
    // Start locations, resources, units, sprites, locations.
    std::array<QAction*, 5> markerBoxes_{};
    // Walkable, buildable, high ground.
    std::array<QAction*, 3> overlayBoxes_{};
    bool gameTerrain_ = false;
    TerrainPictureCache terrainCache_;
    QTimer* refreshTimer_ = nullptr;
};

// Shows the preview of `map` in `area`: the one it has, or a new one.
PreviewWindow* ShowPreview(AppServices& services, QMdiArea* area, MapWindow* map);
// The preview of `map` in `area`, if it has one.
PreviewWindow* PreviewOf(QMdiArea* area, const MapWindow* map);

} // namespace tessary
