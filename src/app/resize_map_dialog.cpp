#include "app/resize_map_dialog.h"

#include "app/local_text.h"
#include "app/rgba_qimage.h"
#include "game_view/tile_pictures.h"
#include "interfaces/path_text.h"
#include "map_resize/resize_text.h"
#include "text/printable_text.h"
#include "tileset/map_tileset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessary {

namespace {

// The longest side of each picture's map, in pixels. At most 8 pixels a tile, the ISOM picture
// reaches one row below that and two columns beside it; the room kept holds every size.
constexpr int kPictureSide = 320;
// The map as it is now stands a little smaller beside the two pictures of the result.
constexpr int kNowSide = 256;
constexpr int kPictureRoomWidth = kNowSide + 2 * kPictureSide + 2 * ResizeView::kGap + 16;
constexpr int kPictureRoomHeight = kPictureSide + 16;

// Arrows that point where the old map goes.
const char* const kAnchorSymbols[kAnchorCount] = {"\u2196", "\u2191", "\u2197", "\u2190", "\u2022",
                                                  "\u2192", "\u2199", "\u2193", "\u2198"};

// An offset box whose arrows step between the offsets that move whole diamonds.
class OffsetBox : public QSpinBox {
public:
    std::function<int(int steps)> step;

    void stepBy(int steps) override {
        if (step) {
            setValue(step(steps));
        } else {
            QSpinBox::stepBy(steps);
        }
    }
};

QComboBox* SideBox(std::uint32_t current, const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A size is typed as it stands: "1" completed to "128" would resize to a size nobody typed.
    box->setCompleter(nullptr);
    for (std::uint32_t side : kOfferedMapSides) {
        box->addItem(QString::number(side));
    }
    box->setEditText(QString::number(current));
    return box;
}

template <typename Box = QSpinBox>
Box* NumberBox(int low, int high, int value, const char* name, QWidget* parent) {
    auto* box = new Box;
    box->setParent(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

} // namespace

ResizeMapDialog::ResizeMapDialog(const SectionList& sects, const MapSize& from,
                                 const std::string& file, const IsomEditParams& fill,
                                 QWidget* parent, Confirm confirm, GameTerrain* terrain)
    : QDialog(parent), sects_(sects), from_(from), file_(file), confirm_(std::move(confirm)) {
    setWindowTitle(QStringLiteral("Resize Map: ") + FromLocal(PrintableName(FileNameOf(file))));
    setObjectName(QStringLiteral("ResizeMapDialog"));
    form_.anchor = Anchor::TopLeft;
    TerrainChoice choice;
    if (terrain != nullptr) {
        choice = terrain->ChooseFor(EraOf(sects_));
    } else {
        choice.line = NoGameDataLine();
    }
    tileset_ = choice.tileset;
    drawsTerrain_ = choice.DrawsTerrain();
    terrainLine_ = choice.line;
    Build(fill);
    MakeView();
    Update();
}

ResizeMapDialog::~ResizeMapDialog() = default;

void ResizeMapDialog::MakeView() {
    MarkerLayers layers;
    if (markersBox_->isChecked()) {
        layers.starts = layers.resources = layers.units = layers.locations = true;
    }
    view_ = std::make_unique<ResizeView>(sects_, from_, tileset_, drawsTerrain_, kPictureSide,
                                         layers, kNowSide);
}

void ResizeMapDialog::Build(const IsomEditParams& fill) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);

    auto* sizeGroup = new QGroupBox(QStringLiteral("New size (tiles)"), this);
    auto* sizeForm = new QFormLayout(sizeGroup);
    const auto shown = [](std::uint32_t side) { return std::min(side, kMaxMapSide); };
    widthBox_ = SideBox(shown(from_.width), "NewMapWidth", sizeGroup);
    heightBox_ = SideBox(shown(from_.height), "NewMapHeight", sizeGroup);
    sizeForm->addRow(QStringLiteral("&Width:"), widthBox_);
    sizeForm->addRow(QStringLiteral("&Height:"), heightBox_);
    sizeForm->addRow(
        new QLabel(QStringLiteral("Now %1 x %2.").arg(from_.width).arg(from_.height), sizeGroup));
    top->addWidget(sizeGroup);

    auto* placeGroup = new QGroupBox(QStringLiteral("Where the old map goes"), this);
    auto* placeLayout = new QHBoxLayout(placeGroup);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int a = 0; a < kAnchorCount; ++a) {
        const auto anchor = static_cast<Anchor>(a);
        auto* button = new QToolButton(placeGroup);
        button->setObjectName(QStringLiteral("Anchor_") + QString::fromLatin1(AnchorName(anchor)));
        button->setText(QString::fromUtf8(kAnchorSymbols[a]));
        button->setToolTip(QString::fromLatin1(AnchorName(anchor)));
        button->setCheckable(true);
        button->setFixedSize(28, 28);
        connect(button, &QToolButton::clicked, this, [this, anchor] { ChooseAnchor(anchor); });
        grid->addWidget(button, a / 3, a % 3);
        anchorButtons_[static_cast<std::size_t>(a)] = button;
    }
    placeLayout->addLayout(grid);
    auto* offsetForm = new QFormLayout;
    auto* offsetX = NumberBox<OffsetBox>(-512, 512, 0, "OffsetX", placeGroup);
    auto* offsetY = NumberBox<OffsetBox>(-512, 512, 0, "OffsetY", placeGroup);
    offsetX->step = [this](int steps) {
        return StepDiamondOffset({offsetXBox_->value(), offsetYBox_->value()}, true, steps);
    };
    offsetY->step = [this](int steps) {
        return StepDiamondOffset({offsetXBox_->value(), offsetYBox_->value()}, false, steps);
    };
    offsetXBox_ = offsetX;
    offsetYBox_ = offsetY;
    offsetForm->addRow(QStringLiteral("Offset &X:"), offsetXBox_);
    offsetForm->addRow(QStringLiteral("Offset &Y:"), offsetYBox_);
    placeLayout->addLayout(offsetForm);
    top->addWidget(placeGroup);

    auto* groundGroup = new QGroupBox(QStringLiteral("New ground"), this);
    auto* groundForm = new QFormLayout(groundGroup);
    newTileBox_ = NumberBox(0, 65535, 0, "NewTile", groundGroup);
    groundForm->addRow(QStringLiteral("New &tile:"), newTileBox_);
    const std::pair<const char*, std::uint32_t> fills[] = {{"Isom Tile Flags", fill.tileFlags},
                                                           {"Isom Tile", fill.tile},
                                                           {"Isom Border", fill.border},
                                                           {"Isom Border Flags", fill.borderFlags}};
    const char* const fillNames[] = {"FillTileFlags", "FillTile", "FillBorder", "FillBorderFlags"};
    for (std::size_t i = 0; i < fillBoxes_.size(); ++i) {
        fillBoxes_[i] = NumberBox(0, 15, static_cast<int>(std::min(fills[i].second, 15u)),
                                  fillNames[i], groundGroup);
        groundForm->addRow(QString::fromLatin1(fills[i].first) + QStringLiteral(":"),
                           fillBoxes_[i]);
    }
    top->addWidget(groundGroup);

    pictureLabel_ = new QLabel(this);
    pictureLabel_->setObjectName(QStringLiteral("ResultPicture"));
    pictureLabel_->setAlignment(Qt::AlignCenter);
    pictureLabel_->setMinimumSize(kPictureRoomWidth, kPictureRoomHeight);
    layout->addWidget(pictureLabel_, 1);
    auto* caption = new QLabel(QStringLiteral("The map now, with what the resize removes in red "
                                              "(left); its tiles (middle) and ISOM terrain "
                                              "(right) after the resize, framed where the old "
                                              "map lies."),
                               this);
    caption->setObjectName(QStringLiteral("PictureCaption"));
    caption->setWordWrap(true);
    layout->addWidget(caption);
    auto* markerRow = new QHBoxLayout;
    markersBox_ = new QCheckBox(QStringLiteral("&Mark start locations, resources, units and "
                                               "locations"),
                                this);
    markersBox_->setObjectName(QStringLiteral("ShowMarkers"));
    markersBox_->setChecked(true);
    markerRow->addWidget(markersBox_);
    markerRow->addStretch();
    layout->addLayout(markerRow);
    connect(markersBox_, &QCheckBox::toggled, this, [this] {
        MakeView();
        Update();
    });
    terrainLabel_ = new QLabel(this);
    terrainLabel_->setObjectName(QStringLiteral("TerrainLine"));
    terrainLabel_->setWordWrap(true);
    terrainLabel_->setText(FromLocal(PrintableName(terrainLine_)));
    layout->addWidget(terrainLabel_);

    sentence_ = new QLabel(this);
    sentence_->setObjectName(QStringLiteral("ResizeSentence"));
    sentence_->setWordWrap(true);
    layout->addWidget(sentence_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);

    for (QWidget* box : std::initializer_list<QWidget*>{
             widthBox_, widthBox_->lineEdit(), heightBox_, heightBox_->lineEdit(), offsetXBox_,
             offsetYBox_, newTileBox_, fillBoxes_[0], fillBoxes_[1], fillBoxes_[2],
             fillBoxes_[3]}) {
        box->installEventFilter(this);
    }
    connect(widthBox_, &QComboBox::editTextChanged, this, [this] { Update(); });
    connect(heightBox_, &QComboBox::editTextChanged, this, [this] { Update(); });
    for (QSpinBox* box : {offsetXBox_, offsetYBox_}) {
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (!showing_) {
                form_.anchor.reset(); // a typed offset replaces the anchor
                Update();
            }
        });
    }
    for (QSpinBox* box :
         {newTileBox_, fillBoxes_[0], fillBoxes_[1], fillBoxes_[2], fillBoxes_[3]}) {
        connect(box, &QSpinBox::valueChanged, this, [this] { Update(); });
    }
}

bool ResizeMapDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // An editable list would take the entry its completion or its list offers.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ResizeMapDialog::accept() {
    Update();
    if (!result_.ready) {
        return;
    }
    const std::string question = RemovalQuestion(result_.planned.report);
    if (!question.empty() && confirm_ && !confirm_(this, PrintableName(question))) {
        return;
    }
    QDialog::accept();
}

void ResizeMapDialog::ChooseAnchor(Anchor anchor) {
    form_.anchor = anchor;
    Update();
}

void ResizeMapDialog::ShowOffset(const TileOffset& offset) {
    showing_ = true;
    offsetXBox_->setValue(offset.dx);
    offsetYBox_->setValue(offset.dy);
    for (int a = 0; a < kAnchorCount; ++a) {
        anchorButtons_[static_cast<std::size_t>(a)]->setChecked(
            form_.anchor && static_cast<int>(*form_.anchor) == a);
    }
    showing_ = false;
}

void ResizeMapDialog::Update() {
    form_.widthText = widthBox_->currentText().trimmed().toStdString();
    form_.heightText = heightBox_->currentText().trimmed().toStdString();
    form_.offset = {offsetXBox_->value(), offsetYBox_->value()};
    form_.newTile = static_cast<std::uint16_t>(newTileBox_->value());
    form_.fill.tileFlags = static_cast<std::uint32_t>(fillBoxes_[0]->value());
    form_.fill.tile = static_cast<std::uint32_t>(fillBoxes_[1]->value());
    form_.fill.border = static_cast<std::uint32_t>(fillBoxes_[2]->value());
    form_.fill.borderFlags = static_cast<std::uint32_t>(fillBoxes_[3]->value());

    result_ = JudgeResizeForm(sects_, from_, form_, file_);
    ShowOffset(result_.offset);
    picture_ = view_->Render(result_);
    std::string line = terrainLine_;
    if (drawsTerrain_) {
        if (const std::string counted = UnresolvedTilesLine(view_->UnresolvedNow());
            !counted.empty()) {
            line += " " + counted;
        }
    }
    terrainLabel_->setText(FromLocal(PrintableName(line)));
    pictureLabel_->setPixmap(QPixmap::fromImage(ToQImage(picture_)));
    if (picture_.IsEmpty()) {
        pictureLabel_->setText(QStringLiteral("(no picture)"));
    }
    sentence_->setText(FromLocal(PrintableName(result_.sentence)));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(result_.ready);
    FitHeight();
}

void ResizeMapDialog::FitHeight() {
    // The line of what goes wraps to more lines as it grows, and a window does not grow for a
    // wrapped line by itself: the picture and the lines below would run into each other.
    if (isVisible()) {
        layout()->activate();
        if (const int needed = layout()->totalHeightForWidth(width()); needed > height()) {
            resize(width(), needed);
        }
    }
}

void ResizeMapDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FitHeight();
}

} // namespace tessary
