#include "app/map_window.h"

#include "app/caption_fit.h"
#include "app/local_text.h"
#include "app/number_box.h"
#include "app/twips.h"
#include "interfaces/path_text.h"
#include "map_document/map_messages.h"
#include "status_text/edit_report.h"
#include "text/printable_text.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace tessary {

namespace {

// Positions and sizes are in twips, and the height decides the kind of label: 390 or 495 gives a
// wrapped one, while 195 or 255 gives a single line, since 255 itself does not pass the test
// below.
QLabel* AddLabel(QWidget* parent, const char* text, int left, int top, int width, int height) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(TwipsRect(left, top, width, height));
    // Labels two lines high wrap their text (smaller, where a wide face needs more lines than
    // the box has); one-line labels grow to fit it.
    if (height > 255) {
        FitCaption(label, TwipsRect(left, top, width, height));
    } else {
        // The width and height passed in are given up here for the text's own size, so for a
        // one-line label only left and top count.
        label->adjustSize();
        label->move(Twips(left), Twips(top));
    }
    return label;
}

} // namespace

QSize MapWindow::ClientSize() {
    return QSize(Twips(5295), Twips(4335));
}

// Nothing is loaded here; LoadMap must follow. The font has to be set before BuildLayout, because
// the labels inherit it and are measured as they are created.
MapWindow::MapWindow(AppServices& services, const std::string& path, QWidget* parent)
    : QWidget(parent), services_(services), document_(services.fs, services.mpq, path) {
    // The window stays open while other programs may write the map; Save asks when one did.
    document_.WatchOutsideChanges();
    setFont(FormFont());
    setFixedSize(ClientSize());
    BuildLayout();
    SetCaption(path);
}

MapWindow::~MapWindow() = default;

void MapWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        RefitCaptions(this);
        MatchFillCaptions();
    }
}

void MapWindow::MatchFillCaptions() {
    // A row of captions over a row of boxes reads as one: they share the smallest size any of
    // them needed to fit.
    // Only the wrapped ones were fitted to their boxes; the others grow to their text and carry
    // no size of their own.
    if (fillCaptions_[0] == nullptr) {
        return; // the font is set before the layout is built
    }
    qreal points = font().pointSizeF();
    for (QLabel* caption : fillCaptions_) {
        if (caption->wordWrap()) {
            points = std::min(points, caption->font().pointSizeF());
        }
    }
    for (QLabel* caption : fillCaptions_) {
        QFont shared = font();
        shared.setPointSizeF(points);
        caption->setFont(shared);
        if (!caption->wordWrap()) {
            caption->adjustSize();
        }
    }
}

// Sets both copies of the path together: the document's, which the commands read, and the title
// the user sees. Changing one alone would let the title name a different file from the one
// reported.
void MapWindow::SetCaption(const std::string& path) {
    document_.SetCaption(path);
    setWindowTitle(FromLocal(path));
}

void MapWindow::BuildLayout() {
    const auto limit = [](const char* text) { return [text] { return std::string(text); }; };
    const auto box = [this](NumberBox*& member, std::function<std::string()> limitText,
                            const char* initial, int left, int top, int width, const char* name) {
        member = new NumberBox(std::move(limitText), QString::fromUtf8(initial), this);
        member->setObjectName(QString::fromUtf8(name));
        member->setGeometry(TwipsRect(left, top, width, 285));
    };

    AddLabel(this, "Resize ISOM section:", 120, 120, 1530, 195);
    AddLabel(this, "Width", 120, 360, 420, 195);
    AddLabel(this, "Height", 1200, 360, 465, 195);
    box(newWidthBox_, limit("256"), "0", 120, 600, 855, "newWidthBox");
    box(newHeightBox_, limit("256"), "0", 1200, 600, 855, "newHeightBox");

    AddLabel(this, "Read from:", 120, 960, 780, 195);
    AddLabel(this, "X", 120, 1200, 105, 195);
    AddLabel(this, "Y", 1200, 1200, 105, 195);
    box(
        readFromXBox_, [this] { return std::to_string(document_.OpenedSize().width); }, "0", 120,
        1440, 855, "readFromXBox");
    box(
        readFromYBox_, [this] { return std::to_string(document_.OpenedSize().height); }, "0", 1200,
        1440, 855, "readFromYBox");

    AddLabel(this, "Place at:", 120, 1800, 630, 195);
    AddLabel(this, "X", 120, 2040, 105, 195);
    AddLabel(this, "Y", 1200, 2040, 105, 195);
    box(
        placeAtXBox_, [this] { return newWidthBox_->text().toStdString(); }, "0", 120, 2280, 855,
        "placeAtXBox");
    box(
        placeAtYBox_, [this] { return newHeightBox_->text().toStdString(); }, "0", 1200, 2280, 855,
        "placeAtYBox");

    fillBox_ = new QCheckBox(QStringLiteral("Fill ISOM section with new isometric data"), this);
    fillBox_->setObjectName(QStringLiteral("fillBox"));
    FitCaption(fillBox_, TwipsRect(120, 2760, 3375, 255));
    AddLabel(this,
             "The values below are used to fill the ISOM section, they are also used to fill "
             "blank spaces when resizing.",
             120, 3000, 4335, 390);
    fillCaptions_ = {AddLabel(this, "Isom Tile Flags", 120, 3480, 975, 390),
                     AddLabel(this, "Isom Tile", 1200, 3480, 990, 195),
                     AddLabel(this, "Isom Border", 2280, 3480, 975, 195),
                     AddLabel(this, "Isom Border Flags", 3360, 3480, 990, 390)};
    MatchFillCaptions();
    box(tileFlagsBox_, limit("15"), "0", 120, 3960, 975, "tileFlagsBox");
    box(tileBox_, limit("15"), "1", 1200, 3960, 975, "tileBox");
    box(borderBox_, limit("15"), "0", 2280, 3960, 975, "borderBox");
    box(borderFlagsBox_, limit("15"), "0", 3360, 3960, 975, "borderFlagsBox");

    AddLabel(this, "Resizing a map:", 2280, 120, 1125, 195);
    AddLabel(this, "1) Type in the values for resizing the map in the boxes to the left.", 2280,
             360, 2895, 390);
    AddLabel(this, "2)", 2280, 840, 2895, 195);
    openInEditorButton_ = new QPushButton(QStringLiteral("Open the map in Caldrun"), this);
    openInEditorButton_->setObjectName(QStringLiteral("openInEditorButton"));
    openInEditorButton_->setGeometry(TwipsRect(2520, 840, 2535, 255));
    AddLabel(this, "3) Type the same values in Caldrun as the values to the left.", 2280, 1200,
             2925, 390);
    AddLabel(this, "4) Save the map in Caldrun.", 2280, 1680, 2895, 195);
    AddLabel(this, "5)", 2280, 1920, 2895, 255);
    repairButton_ = new QPushButton(QStringLiteral("Fix the isometrics section"), this);
    repairButton_->setObjectName(QStringLiteral("repairButton"));
    repairButton_->setGeometry(TwipsRect(2520, 1920, 2535, 255));
    AddLabel(this, "Note:  'Read from' and 'Place at' move only ISOM data, and only on a resize.",
             2280, 2280, 2895, 495);

    connect(openInEditorButton_, &QPushButton::clicked, this, [this] { (void)OpenInEditor(); });
    connect(repairButton_, &QPushButton::clicked, this, [this] { (void)Repair(); });

    const std::pair<NumberBox*, const char*> named[] = {{newWidthBox_, "Width"},
                                                        {newHeightBox_, "Height"},
                                                        {readFromXBox_, "Read from X"},
                                                        {readFromYBox_, "Read from Y"},
                                                        {placeAtXBox_, "Place at X"},
                                                        {placeAtYBox_, "Place at Y"},
                                                        {tileFlagsBox_, "Isom Tile Flags"},
                                                        {tileBox_, "Isom Tile"},
                                                        {borderBox_, "Isom Border"},
                                                        {borderFlagsBox_, "Isom Border Flags"}};
    for (const auto& [numberBox, name] : named) {
        connect(numberBox, &QLineEdit::textChanged, this, &MapWindow::EditChanged);
        // A value the box cannot hold is never taken silently.
        connect(numberBox, &NumberBox::Capped, this,
                [this, name = std::string(name)](const QString& from, const QString& to) {
                    const std::string note = name + " capped from " + ToLocal(from) + " to " +
                                             ToLocal(to) + ", the most it takes";
                    SetStatus(note, document_.Caption() + ": " + note);
                });
    }
    connect(fillBox_, &QCheckBox::toggled, this, &MapWindow::EditChanged);
}

Status MapWindow::LoadMap() {
    const Status status = document_.LoadScenario();
    if (status) {
        newWidthBox_->setText(QString::number(document_.OpenedSize().width));
        newHeightBox_->setText(QString::number(document_.OpenedSize().height));
        const MapFit fit = FitOf(document_);
        SetStatus(OpenedStatusText(FileNameOf(document_.Caption()), fit),
                  document_.Caption() + ": " + FitSummary(fit));
    }
    return status;
}

IsomEditParams MapWindow::EditParams() const {
    IsomEditParams p;
    p.fill = fillBox_->isChecked();
    p.newWidth = newWidthBox_->Value();
    p.newHeight = newHeightBox_->Value();
    p.readFromX = readFromXBox_->Value();
    p.readFromY = readFromYBox_->Value();
    p.placeAtX = placeAtXBox_->Value();
    p.placeAtY = placeAtYBox_->Value();
    p.tileFlags = tileFlagsBox_->Value();
    p.tile = tileBox_->Value();
    p.border = borderBox_->Value();
    p.borderFlags = borderFlagsBox_->Value();
    return p;
}

// The question is asked only if the file did change outside; otherwise this succeeds at once. A No
// shows no error box, as the user has just made that choice.
Status MapWindow::MayReplaceFile() {
    const std::string name = document_.Caption();
    if (document_.ChangedOutside() &&
        !services_.messages.AskYesNo(this, PrintableName(ChangedOutsideQuestion(name)),
                                     kChangedOutsideAdvice)) {
        const std::string notSaved = " was changed by another program";
        SetStatus("Not saved: " + FileNameOf(name) + notSaved, "Not saved: " + name + notSaved);
        return Status::Fail("Not saved: the user kept the other program's changes");
    }
    return Status::Ok();
}

// A refusal returns before AfterEdit, so the boxes are not applied, no DocumentChanged goes out
// and the status line set by MayReplaceFile stays.
Status MapWindow::SaveMap() {
    const std::string name = document_.Caption();
    if (Status replace = MayReplaceFile(); !replace) {
        return replace;
    }
    const Status saved = AfterEdit(document_.SaveMap(EditParams()));
    ReportEdit(saved, name, "Not saved: ");
    return saved;
}

// Without a StartEditor function this does nothing and still counts as success. The editor gets
// the file's path, not the values in the boxes.
Status MapWindow::OpenInEditor() {
    if (!services_.StartEditor) {
        return Status::Ok();
    }
    return Report(services_.StartEditor(document_.Caption()));
}

Status MapWindow::Repair() {
    const std::string name = document_.Caption();
    const Status fixed = AfterEdit(document_.Repair(EditParams()));
    ReportEdit(fixed, name, "Not fixed: ");
    return fixed;
}

// The edit has already run when this is called. The signal goes out before Report, so directly
// connected views are up to date before an error box appears.
Status MapWindow::AfterEdit(Status status) {
    // Even a failed edit may have changed the sections held.
    emit DocumentChanged();
    return Report(std::move(status));
}

void MapWindow::ReportEdit(const Status& status, const std::string& name,
                           const std::string& failed) {
    if (!status) {
        SetStatus(failed + FileNameOf(name), failed + name);
        return;
    }
    // The window edits its own file in place: the sentence names no other file.
    const EditRecord& edit = document_.LastEdit();
    SetStatus(EditSentence({FileNameOf(name), {}, {}}, edit),
              EditSentenceInFull({name, {}, {}}, edit));
}

// Both texts are stored before the signal, because a listener such as FollowMapStatus reads
// StatusText and StatusDetail back from the window instead of using the argument.
void MapWindow::SetStatus(const std::string& text, const std::string& detail) {
    statusText_ = FromLocal(PrintableName(text));
    statusDetail_ = FromLocal(PrintableName(detail));
    emit StatusChanged(statusText_);
}

Status MapWindow::Report(Status status) {
    if (!status) {
        services_.messages.Show(this, PrintableName(status.reason()), MessageIcon::Critical);
    }
    return status;
}

} // namespace tessary
