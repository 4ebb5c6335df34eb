#pragma once

#include "game_view/game_terrain.h"
#include "game_view/resize_view.h"
#include "map_resize/resize_form.h"
#include "scenario/section_list.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace tessary {

// "Resize Map": the new size, where the old map goes (an anchor or an offset), the new tile and
// the fill numbers, with pictures of the map now (what the resize removes marked) and of the
// result, and a line of what goes. The tiles are the terrain when the game data is found, with
// a line saying which they are. The rules are those of JudgeResizeForm; the dialog only shows
// them.
class ResizeMapDialog : public QDialog {
    Q_OBJECT
public:
    // Asked before OK resizes a map that loses units, sprites or doodads: true goes ahead.
    using Confirm = std::function<bool(QWidget* parent, const std::string& question)>;

    // `sects` (of a map of size `from`, saved as `file`) must outlive the dialog. Without
    // `confirm`, OK asks nothing; without `terrain`, the tiles are in the colours of their values.
    ResizeMapDialog(const SectionList& sects, const MapSize& from, const std::string& file,
                    const IsomEditParams& fill, QWidget* parent = nullptr,
                    Confirm confirm = nullptr, GameTerrain* terrain = nullptr);
    ~ResizeMapDialog() override;

    // OK: with the values as shown, and only once the user agreed to what the resize removes.
    void accept() override;

    ResizeForm Form() const { return form_; }
    const ResizeFormResult& Result() const { return result_; }
    // The picture shown, for tests and screenshots.
    const RgbaImage& Picture() const { return picture_; }
    // Where each of its three pictures starts (the map now, its tiles and its ISOM after).
    const std::array<int, ResizeView::kPictureCount>& PictureLefts() const {
        return view_->Lefts();
    }
    bool ShowsGameTerrain() const { return drawsTerrain_; }

    // Picks an anchor, as a click on its button does.
    void ChooseAnchor(Anchor anchor);

protected:
    // Enter in any box presses OK; the box itself never sees it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Build(const IsomEditParams& fill);
    // Reads the controls, judges the form and shows the result.
    void Update();
    void ShowOffset(const TileOffset& offset);
    // The pictures of the map as it is now, drawn again when the markers are switched.
    void MakeView();
    // Tall enough for the picture and every line of what goes.
    void FitHeight();

    const SectionList& sects_;
    MapSize from_;
    std::string file_;
    Confirm confirm_;
    ResizeForm form_;
    ResizeFormResult result_;
    RgbaImage picture_;
    const Tileset* tileset_ = nullptr;
    bool drawsTerrain_ = false; // the terrain picture, with or without a tileset
    std::string terrainLine_;
    std::unique_ptr<ResizeView> view_;
    bool showing_ = false; // the dialog itself is filling the controls

    QComboBox* widthBox_ = nullptr;
    QComboBox* heightBox_ = nullptr;
    std::array<QToolButton*, kAnchorCount> anchorButtons_{};
    QSpinBox* offsetXBox_ = nullptr;
    QSpinBox* offsetYBox_ = nullptr;
    QSpinBox* newTileBox_ = nullptr;
    std::array<QSpinBox*, 4> fillBoxes_{}; // tile flags, tile, border, border flags
    QLabel* pictureLabel_ = nullptr;
    QCheckBox* markersBox_ = nullptr;
    QLabel* terrainLabel_ = nullptr;
    QLabel* sentence_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

} // namespace tessary
