#include "app/preview_window.h"

#include "text/printable_text.h"

#include "app/local_text.h"
#include "app/map_window.h"
#include "app/rgba_qimage.h"
#include "file_io/safe_write.h"
#include "game_view/tile_pictures.h"
#include "interfaces/path_text.h"
#include "platform/png_encoder.h"
#include "terrain_view/picture_file.h"
#include "terrain_view/picture_scale.h"
#include "terrain_view/rgba_image.h"
#include "tileset/map_tileset.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessary {

namespace {

constexpr int kTitlePadding = 4;

// Over the checker that stands for the ISOM picture of a map that has no such section.
constexpr const char* kNoIsomCaption = "no ISOM section";
// Over the tiles when they are drawn from the game data.
constexpr const char* kGameTerrainCaption = "Terrain (MTXM)";

struct LayerBox {
    const char* caption;
    const char* name;
    const char* tip;
};

const LayerBox kMarkerBoxes[] = {
    {"&Start locations", "showStarts",
     "Each player's start location in its colour, with its number"},
    {"&Resources", "showResources", "Mineral fields in blue, vespene geysers in green"},
    {"&Units", "showUnits", "Every other unit, a dot in its owner's colour"},
    {"S&prites", "showSprites", "Sprites placed on the map, small grey dots"},
    {"&Locations", "showLocations", "Locations outlined, with their names"},
};
const LayerBox kOverlayBoxes[] = {
    {"&Walkable", "showWalkable", "Green where a ground unit may walk (needs the game data)"},
    {"&Buildable", "showBuildable", "Blue where a building may stand (needs the game data)"},
    {"&High ground", "showHighGround",
     "Yellow on high ground, orange on middle ground (needs the game data)"},
};

} // namespace

// The three pictures under their titles; reports the picture point under the pointer.
class TerrainCanvas : public QWidget {
public:
    std::function<void(TerrainLayer, int, int)> pointed;
    std::function<void()> left;

    explicit TerrainCanvas(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

    void SetPictures(const TerrainPictures& pictures, bool gameTerrain) {
        noIsom_ = !pictures.terrain.hasIsom;
        for (int i = 0; i < kTerrainLayerCount; ++i) {
            titles_[static_cast<std::size_t>(i)] = LayerTitle(static_cast<TerrainLayer>(i));
        }
        if (gameTerrain) {
            titles_[static_cast<std::size_t>(TerrainLayer::Tiles)] = kGameTerrainCaption;
        }
        ColumnWidths captions{};
        for (int i = 0; i < kTerrainLayerCount; ++i) {
            captions[static_cast<std::size_t>(i)] = TextWidth(titles_[static_cast<std::size_t>(i)]);
        }
        if (noIsom_) {
            captions[0] = std::max(captions[0], TextWidth(kNoIsomCaption));
        }
        layout_ = LayOutSideBySide(pictures, captions);
        widths_ = {};
        for (int i = 0; i < kTerrainLayerCount; ++i) {
            widths_[static_cast<std::size_t>(i)] =
                pictures.images[static_cast<std::size_t>(i)].Width();
        }
        isomHeight_ = pictures.Image(TerrainLayer::Isom).Height();
        image_ = ToQImage(ComposeSideBySide(pictures, captions));
        // Room below the titles for the caption even when the pictures have no height.
        const int below = std::max(layout_.height, noIsom_ ? TitleHeight() : 0);
        setFixedSize(layout_.width, TitleHeight() + below);
        update();
    }

    int TitleHeight() const { return fontMetrics().height() + 2 * kTitlePadding; }

    QImage Shown() const {
        QImage shown(size(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        QPainter painter(&shown);
        Paint(painter);
        return shown;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        Paint(painter);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint() - QPoint(0, TitleHeight());
        for (int i = 0; i < kTerrainLayerCount; ++i) {
            const int x = p.x() - layout_.left[static_cast<std::size_t>(i)];
            if (x >= 0 && x < widths_[static_cast<std::size_t>(i)] && p.y() >= 0) {
                pointed(static_cast<TerrainLayer>(i), x, p.y());
                return;
            }
        }
        left();
    }

    void leaveEvent(QEvent*) override { left(); }

private:
    int TextWidth(const char* text) const {
        return fontMetrics().horizontalAdvance(QString::fromUtf8(text));
    }

    void Paint(QPainter& painter) const {
        painter.setFont(font());
        painter.setPen(Qt::black);
        for (int i = 0; i < kTerrainLayerCount; ++i) {
            painter.drawText(QPoint(layout_.left[static_cast<std::size_t>(i)],
                                    kTitlePadding + fontMetrics().ascent()),
                             QString::fromUtf8(titles_[static_cast<std::size_t>(i)]));
        }
        painter.drawImage(QPoint(0, TitleHeight()), image_);
        if (noIsom_) {
            const QRect over(layout_.left[0], TitleHeight(), layout_.columnWidth[0],
                             std::max(isomHeight_, TitleHeight()));
            const QString caption = QString::fromUtf8(kNoIsomCaption);
            QRect box = fontMetrics().boundingRect(over, Qt::AlignCenter, caption);
            box.adjust(-kTitlePadding, 0, kTitlePadding, 0);
            painter.fillRect(box.intersected(over), Qt::white);
            painter.drawText(over, Qt::AlignCenter, caption);
        }
    }

    SideBySideLayout layout_;
    std::array<const char*, kTerrainLayerCount> titles_{};
    std::array<int, kTerrainLayerCount> widths_{};
    QImage image_;
    bool noIsom_ = false;
    int isomHeight_ = 0;
};

QString PreviewWindow::TitleFor(const QString& mapCaption) {
    return mapCaption + QStringLiteral(" - Preview");
}

PreviewWindow::PreviewWindow(AppServices& services, MapWindow* map, QWidget* parent)
    : QWidget(parent), services_(services), map_(map) {
    setWindowTitle(TitleFor(map->windowTitle()));
    askExportPath = [](QWidget* owner, const QString& suggested) {
        // The picture's name may still get its ending, so the question about replacing a file
        // is asked afterwards, of the file that will really be written.
        return QFileDialog::getSaveFileName(owner, QStringLiteral("Export the pictures"), suggested,
                                            QStringLiteral("PNG picture (*.png)"), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };

    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    zoomBox_->addItem(QStringLiteral("Fit"), 0);
    for (int s : {1, 2, 4, 8}) {
        zoomBox_->addItem(QStringLiteral("%1x").arg(s), s);
    }
    exportButton_ = new QPushButton(QStringLiteral("Export PNG..."), this);
    exportButton_->setObjectName(QStringLiteral("export"));
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    zoomLabel->setBuddy(zoomBox_);

    canvas_ = new TerrainCanvas(this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(canvas_);
    scroll_->setBackgroundRole(QPalette::Base);
    readout_ = new QLabel(this);
    readout_->setObjectName(QStringLiteral("readout"));
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    terrainLine_ = new QLabel(this);
    terrainLine_->setObjectName(QStringLiteral("terrainLine"));
    terrainLine_->setWordWrap(true);
    terrainLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The layers are menus of switches, so the bar stays narrow in a small window.
    const auto makeMenu = [this](const char* caption, const char* name, const char* tip) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QString::fromUtf8(caption));
        button->setToolTip(QString::fromUtf8(tip));
        button->setPopupMode(QToolButton::InstantPopup);
        button->setMenu(new QMenu(button));
        return button;
    };
    auto* markerMenu = makeMenu("Mar&kers", "markers",
                                "What is marked over the tiles, from the map's own sections");
    auto* overlayMenu =
        makeMenu("Overla&ys", "overlays", "What the tileset's flags show over the terrain");
    const auto makeBox = [this](QToolButton* menu, const LayerBox& box, bool checked) {
        QAction* action = menu->menu()->addAction(QString::fromUtf8(box.caption));
        action->setObjectName(QString::fromLatin1(box.name));
        action->setToolTip(QString::fromUtf8(box.tip));
        action->setStatusTip(QString::fromUtf8(box.tip));
        action->setCheckable(true);
        action->setChecked(checked);
        connect(action, &QAction::toggled, this, &PreviewWindow::ScheduleRefresh);
        return action;
    };
    for (std::size_t i = 0; i < markerBoxes_.size(); ++i) {
        // Where the players start and the resources lie is what a map maker looks for first.
        markerBoxes_[i] = makeBox(markerMenu, kMarkerBoxes[i], i < 2);
    }
    for (std::size_t i = 0; i < overlayBoxes_.size(); ++i) {
        overlayBoxes_[i] = makeBox(overlayMenu, kOverlayBoxes[i], false);
    }

    auto* bar = new QHBoxLayout;
    bar->addWidget(zoomLabel);
    bar->addWidget(zoomBox_);
    bar->addWidget(markerMenu);
    bar->addWidget(overlayMenu);
    bar->addStretch();
    bar->addWidget(exportButton_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    layout->addWidget(terrainLine_);
    layout->addWidget(readout_);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(0);
    connect(refreshTimer_, &QTimer::timeout, this, &PreviewWindow::Refresh);

    canvas_->pointed = [this](TerrainLayer layer, int x, int y) { ShowPoint(layer, x, y); };
    canvas_->left = [this] { readout_->clear(); };
    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetZoom(zoomBox_->itemData(index).toInt()); });
    connect(exportButton_, &QPushButton::clicked, this, [this] {
        const QString path = askExportPath(this, QString());
        if (path.isEmpty()) {
            return;
        }
        // The dialog's filter does not add the ending on every platform.
        const std::string target = WithPngEnding(ToLocal(path));
        if (services_.fs.FileExists(target) &&
            !services_.messages.AskYesNo(
                this, PrintableName("\"" + target + "\" already exists. Replace it?"), {})) {
            return;
        }
        if (ExportTo(FromLocal(target)) && map_) {
            const std::string done = "Exported the pictures to ";
            map_->SetStatus(done + FileNameOf(target), done + target);
        }
    });

    // Every box and the fill box: typing only schedules the drawing, it never waits for it.
    connect(map, &MapWindow::EditChanged, this, &PreviewWindow::ScheduleRefresh);
    connect(map, &MapWindow::DocumentChanged, this, &PreviewWindow::ScheduleRefresh);
    connect(map, &QWidget::windowTitleChanged, this,
            [this](const QString& caption) { setWindowTitle(TitleFor(caption)); });
    connect(map, &QObject::destroyed, this, [this] {
        // A preview never outlives its map window.
        refreshTimer_->stop();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            sub->close();
        } else {
            close();
        }
    });
    Refresh();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::ScheduleRefresh() {
    refreshTimer_->start();
}

int PreviewWindow::FittingPixelsPerTile() const {
    // The pictures' sizes grow with the scale, the gaps between them do not.
    const int s = std::max(1, pictures_.pixelsPerTile);
    int tilesWide = 0, tilesHigh = 0;
    for (const RgbaImage& image : pictures_.images) {
        tilesWide += image.Width() / s;
        tilesHigh = std::max(tilesHigh, image.Height() / s);
    }
    const QSize room = scroll_->viewport()->size();
    const int gaps = (kTerrainLayerCount - 1) * SideBySideLayout::kGap;
    for (int fit = kMaxPixelsPerTile; fit > kMinPixelsPerTile; --fit) {
        if (tilesWide * fit + gaps <= room.width() &&
            tilesHigh * fit + canvas_->TitleHeight() <= room.height()) {
            return fit;
        }
    }
    return kMinPixelsPerTile;
}

void PreviewWindow::Refresh() {
    if (!map_) {
        return;
    }
    const int scale = zoom_ == 0 ? 1 : zoom_;
    pictures_ = RenderTerrain(map_->Document(), map_->EditParams(), scale);
    if (zoom_ == 0) {
        if (const int fit = FittingPixelsPerTile(); fit != scale) {
            pictures_ = RenderTerrain(map_->Document(), map_->EditParams(), fit);
        }
    }

    TerrainChoice choice;
    if (services_.terrain != nullptr) {
        choice = services_.terrain->ChooseFor(EraOf(map_->Document()));
    } else {
        choice.line = NoGameDataLine();
    }
    gameTerrain_ = choice.DrawsTerrain();
    // The overlays come from the tileset's flags: without a tileset there are none.
    const bool flags = choice.tileset != nullptr && choice.tileset->HasFlags();
    overlayBoxes_[0]->setEnabled(flags);
    overlayBoxes_[1]->setEnabled(choice.tileset != nullptr);
    overlayBoxes_[2]->setEnabled(flags);
    RgbaImage& tiles = pictures_.images[static_cast<std::size_t>(TerrainLayer::Tiles)];
    std::string line = choice.line;
    if (gameTerrain_) {
        std::uint64_t unresolved = 0;
        tiles = terrainCache_.Get(choice.tileset, services_.terrain->Generation(),
                                  pictures_.terrain.mtxm, pictures_.terrain.width,
                                  pictures_.terrain.height, pictures_.pixelsPerTile, Overlays(),
                                  unresolved);
        if (const std::string counted = UnresolvedTilesLine(unresolved); !counted.empty()) {
            line += " " + counted;
        }
    }
    if (const MarkerLayers layers = Markers(); layers.Any()) {
        DrawMarkers(MarkersOf(map_->Document()), layers, pictures_.pixelsPerTile, tiles);
    }
    terrainLine_->setText(FromLocal(PrintableName(line)));
    canvas_->SetPictures(pictures_, gameTerrain_);
}

MarkerLayers PreviewWindow::Markers() const {
    MarkerLayers layers;
    layers.starts = markerBoxes_[0]->isChecked();
    layers.resources = markerBoxes_[1]->isChecked();
    layers.units = markerBoxes_[2]->isChecked();
    layers.sprites = markerBoxes_[3]->isChecked();
    layers.locations = markerBoxes_[4]->isChecked();
    return layers;
}

TerrainOverlays PreviewWindow::Overlays() const {
    TerrainOverlays overlays;
    overlays.walkable = overlayBoxes_[0]->isEnabled() && overlayBoxes_[0]->isChecked();
    overlays.buildable = overlayBoxes_[1]->isEnabled() && overlayBoxes_[1]->isChecked();
    overlays.highGround = overlayBoxes_[2]->isEnabled() && overlayBoxes_[2]->isChecked();
    return overlays;
}

void PreviewWindow::SetZoom(int pixelsPerTile) {
    zoom_ = pixelsPerTile == 0 ? 0 : ClampPixelsPerTile(pixelsPerTile);
    const int index = zoomBox_->findData(zoom_);
    if (index >= 0 && index != zoomBox_->currentIndex()) {
        zoomBox_->setCurrentIndex(index);
    }
    Refresh();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (zoom_ == 0) {
        ScheduleRefresh();
    }
}

void PreviewWindow::ShowPoint(TerrainLayer layer, int x, int y) {
    const std::string text = DescribePoint(pictures_, layer, x, y);
    readout_->setText(text.empty() ? QString()
                                   : QString::fromUtf8(LayerTitle(layer)) + QStringLiteral(": ") +
                                         QString::fromStdString(text));
}

QImage PreviewWindow::ShownImage() const {
    return canvas_->Shown();
}

bool PreviewWindow::ExportTo(const QString& path) {
    const std::string target = ToLocal(path);
    const std::string problem =
        map_ ? PictureTargetProblem(services_.fs, map_->Document().Caption(), target) : "";
    if (!problem.empty()) {
        services_.messages.Show(this, PrintableName(problem), MessageIcon::Critical);
        return false;
    }
    const RgbaImage shown = ToRgbaImage(ShownImage());
    const std::string png = EncodePng({static_cast<std::uint32_t>(shown.Width()),
                                       static_cast<std::uint32_t>(shown.Height()),
                                       {shown.Bytes(), shown.ByteCount()}});
    Status status = png.empty() ? Status::Fail("there was not the memory to compress the picture")
                                : ReplaceFileSafely(services_.fs, target, png);
    if (!status) {
        services_.messages.Show(this,
                                PrintableName("Could not export the pictures to \"" + target +
                                              "\": " + status.reason() +
                                              ". Any file there was left as it was."),
                                MessageIcon::Critical);
        return false;
    }
    return true;
}

PreviewWindow* PreviewOf(QMdiArea* area, const MapWindow* map) {
    for (QMdiSubWindow* sub : area->subWindowList()) {
        if (auto* preview = qobject_cast<PreviewWindow*>(sub->widget());
            preview && preview->Map() == map) {
            return preview;
        }
    }
    return nullptr;
}

PreviewWindow* ShowPreview(AppServices& services, QMdiArea* area, MapWindow* map) {
    if (!map) {
        return nullptr;
    }
    if (PreviewWindow* preview = PreviewOf(area, map)) {
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(preview->parentWidget()));
        return preview;
    }
    auto* preview = new PreviewWindow(services, map);
    QMdiSubWindow* sub = area->addSubWindow(preview);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(preview->windowTitle());
    QObject::connect(preview, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    sub->resize(area->viewport()->size());
    sub->move(0, 0);
    sub->show();
    area->setActiveSubWindow(sub);
    preview->ScheduleRefresh();
    return preview;
}

} // namespace tessary
