#include "app/options_dialog.h"
#include "app/caption_fit.h"
#include "app/local_text.h"
#include "app/store_notice.h"
#include "app/twips.h"
#include "game_view/game_terrain.h"
#include "text/printable_text.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace tessary {

namespace {

struct OptionButtonPlace {
    StartupPathKind kind;
    const char* name;
    const char* caption;
    QRect place;
};

} // namespace

OptionsDialog::OptionsDialog(FileDialog& fileDialog, Registry& registry,
                             ProcessEnvironment& environment, FileSystem& fileSystem,
                             MessageBoxes& messages, QWidget* parent, ArchiveControl* archives)
    : QDialog(parent), fileDialog_(fileDialog), registry_(registry), messages_(messages),
      fileSystem_(fileSystem), archives_(archives), model_(registry, environment, fileSystem) {
    askGameDataFolder = [](QWidget* owner, const QString& current) {
        return QFileDialog::getExistingDirectory(owner, QStringLiteral("Game data"), current);
    };
    BuildLayout();
    model_.Load(fileDialog_.FileName);
    ShowModel();
    gameDataBox_->setText(FromLocal(model_.GameDataText()));
    ShowGameDataNote();
}

OptionsDialog::~OptionsDialog() {
    Unload();
}

void OptionsDialog::BuildLayout() {
    setObjectName(QStringLiteral("optionsDialog"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFont(FormFont());
    // Tall enough for the note on the game's maps folder and the game data frame.
    setFixedSize(Twips(4095), Twips(4185));
    move(Twips(1545), Twips(1845));

    findEditorButton_ = new QPushButton(QStringLiteral("&Find Caldrun"), this);
    findEditorButton_->setObjectName(QStringLiteral("findEditorButton"));
    findEditorButton_->setGeometry(TwipsRect(1080, 120, 1935, 375));

    startupPathFrame_ = new QGroupBox(QStringLiteral("Startup Path"), this);
    startupPathFrame_->setObjectName(QStringLiteral("startupPathFrame"));
    startupPathFrame_->setGeometry(TwipsRect(120, 600, 3855, 1455));

    const std::array<OptionButtonPlace, 4> places{{
        {StarCraftMapsFolder, "mapsFolderOption", "StarCraft &maps folder",
         TwipsRect(120, 240, 1935, 255)},
        {LastOpenFolder, "lastOpenFolderOption", "Last &open folder",
         TwipsRect(2040, 240, 1575, 255)},
        {ApplicationFolder, "applicationFolderOption", "A&pplication folder",
         TwipsRect(120, 480, 1695, 255)},
        {UserDefinedFolder, "userDefinedFolderOption", "&User-defined folder",
         TwipsRect(2040, 480, 1695, 255)},
    }};
    auto* group = new QButtonGroup(this);
    for (const OptionButtonPlace& place : places) {
        auto* button = new QRadioButton(QString::fromLatin1(place.caption), startupPathFrame_);
        button->setObjectName(QString::fromLatin1(place.name));
        // A wider face than the dialog's own (DejaVu Sans) shrinks the caption to fit its box.
        FitCaption(button, place.place);
        group->addButton(button, static_cast<int>(place.kind));
        startupKindButtons_[place.kind] = button;
    }
    startupKindButtons_[StarCraftMapsFolder]->setChecked(true);
    connect(group, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) {
            StartupKindClick(index);
        }
    });

    folderBox_ = new QLineEdit(startupPathFrame_);
    folderBox_->setObjectName(QStringLiteral("folderBox"));
    folderBox_->setGeometry(TwipsRect(120, 840, 3615, 285));
    folderBox_->setEnabled(false);
    // Only what the user types reaches the model, so a folder text the dialog filled in keeps
    // its bytes even where they are not valid in the locale's encoding.
    connect(folderBox_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.SetFolderText(ToLocal(text)); });

    mapsFolderNote_ = new QLabel(startupPathFrame_);
    mapsFolderNote_->setObjectName(QStringLiteral("mapsFolderNote"));
    mapsFolderNote_->setGeometry(TwipsRect(120, 1170, 3615, 195));

    gameDataFrame_ = new QGroupBox(QStringLiteral("Game data"), this);
    gameDataFrame_->setObjectName(QStringLiteral("gameDataFrame"));
    gameDataFrame_->setGeometry(TwipsRect(120, 2100, 3855, 1485));
    gameDataBox_ = new QLineEdit(gameDataFrame_);
    gameDataBox_->setObjectName(QStringLiteral("gameDataBox"));
    gameDataBox_->setGeometry(TwipsRect(120, 255, 2775, 285));
    gameDataBox_->setPlaceholderText(QStringLiteral("The game's folder"));
    gameDataBox_->setToolTip(
        QStringLiteral("The game's folder, or a folder of tileset files extracted from it; "
                       "empty for the folder the game was installed in"));
    connect(gameDataBox_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.SetGameDataText(ToLocal(text)); });
    // What a typed folder holds is looked at once the typing is done, not at every key.
    connect(gameDataBox_, &QLineEdit::editingFinished, this, [this] { ShowGameDataNote(); });
    chooseGameDataButton_ = new QPushButton(QStringLiteral("C&hoose..."), gameDataFrame_);
    chooseGameDataButton_->setObjectName(QStringLiteral("chooseGameDataButton"));
    FitCaption(chooseGameDataButton_, TwipsRect(2955, 240, 780, 315));
    connect(chooseGameDataButton_, &QPushButton::clicked, this, [this] { ChooseGameDataClick(); });
    gameDataNote_ = new QLabel(gameDataFrame_);
    gameDataNote_->setObjectName(QStringLiteral("gameDataNote"));
    gameDataNote_->setGeometry(TwipsRect(120, 600, 3615, 840));
    gameDataNote_->setWordWrap(true);
    gameDataNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    okButton_ = new QPushButton(QStringLiteral("O&K"), this);
    okButton_->setObjectName(QStringLiteral("okButton"));
    okButton_->setGeometry(TwipsRect(480, 3690, 1335, 375));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, [this] { OkClick(); });

    // Esc reaches reject() as well; the close box too.
    cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setGeometry(TwipsRect(2280, 3690, 1335, 375));
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    connect(findEditorButton_, &QPushButton::clicked, this, [this] { FindEditorClick(); });

    setTabOrder(findEditorButton_, startupKindButtons_[StarCraftMapsFolder]);
    setTabOrder(startupKindButtons_[StarCraftMapsFolder], startupKindButtons_[LastOpenFolder]);
    setTabOrder(startupKindButtons_[LastOpenFolder], startupKindButtons_[ApplicationFolder]);
    setTabOrder(startupKindButtons_[ApplicationFolder], startupKindButtons_[UserDefinedFolder]);
    setTabOrder(startupKindButtons_[UserDefinedFolder], folderBox_);
    setTabOrder(folderBox_, gameDataBox_);
    setTabOrder(gameDataBox_, chooseGameDataButton_);
    setTabOrder(chooseGameDataButton_, okButton_);
    setTabOrder(okButton_, cancelButton_);
}

void OptionsDialog::ShowModel() {
    startupKindButtons_[model_.SelectedKind()]->setChecked(true);
    folderBox_->setEnabled(model_.FolderBoxEnabled());
    const QString text = FromLocal(model_.FolderText());
    if (folderBox_->text() != text) {
        folderBox_->setText(text);
    }
    // A long folder keeps its start and its end; the whole of it is in the tooltip.
    const QString note = FromLocal(PrintableName(model_.MapsFolderNote()));
    mapsFolderNote_->setText(
        mapsFolderNote_->fontMetrics().elidedText(note, Qt::ElideMiddle, mapsFolderNote_->width()));
    mapsFolderNote_->setToolTip(note);
}

void OptionsDialog::StartupKindClick(int index) {
    model_.SelectKind(static_cast<StartupPathKind>(index));
    folderBox_->setEnabled(model_.FolderBoxEnabled());
}

namespace {

// `text` as it fits the label's lines: whole when it does; otherwise its last quoted part (the
// folder) loses its middle first, so that the sentence around it stays whole; only when that is
// not enough does the whole text lose its middle.
QString FittedNote(QLabel& label, const QString& text) {
    const auto fits = [&label](const QString& candidate) {
        label.setText(candidate);
        return label.heightForWidth(label.width()) <= label.height();
    };
    if (fits(text)) {
        return text;
    }
    const QFontMetrics metrics = label.fontMetrics();
    const int step = std::max(1, metrics.averageCharWidth() * 2);
    const qsizetype close = text.lastIndexOf(QLatin1Char('"'));
    const qsizetype open = close > 0 ? text.lastIndexOf(QLatin1Char('"'), close - 1) : -1;
    if (open >= 0) {
        const QString quoted = text.mid(open + 1, close - open - 1);
        for (int width = metrics.horizontalAdvance(quoted) - step; width > step; width -= step) {
            const QString candidate = text.left(open + 1) +
                                      metrics.elidedText(quoted, Qt::ElideMiddle, width) +
                                      text.mid(close);
            if (fits(candidate)) {
                return candidate;
            }
        }
    }
    for (int width = metrics.horizontalAdvance(text) - step; width > step; width -= step) {
        const QString candidate = metrics.elidedText(text, Qt::ElideMiddle, width);
        if (fits(candidate)) {
            return candidate;
        }
    }
    return QString();
}

} // namespace

void OptionsDialog::ShowGameDataNote() {
    const GameDataFolderLookup lookup = model_.GameDataLookup();
    std::string note = tessary::GameDataNote(fileSystem_, archives_, lookup);
    if (!lookup.chosen && lookup.found) {
        note = "In the game's folder \"" + lookup.folder + "\": " + note;
    }
    const QString text = FromLocal(PrintableName(note));
    gameDataNote_->setText(FittedNote(*gameDataNote_, text));
    gameDataNote_->setToolTip(text);
}

void OptionsDialog::ChooseGameDataClick() {
    QString current = gameDataBox_->text();
    if (current.isEmpty()) {
        const GameDataFolderLookup lookup = model_.GameDataLookup();
        current = lookup.found ? FromLocal(lookup.folder) : QString();
    }
    // The folder as the system writes it: backslashes on Windows, as the settings keep paths.
    const QString chosen = QDir::toNativeSeparators(askGameDataFolder(this, current));
    if (chosen.isEmpty()) {
        return; // Cancel keeps what was there
    }
    gameDataBox_->setText(chosen);
    model_.SetGameDataText(ToLocal(chosen));
    ShowGameDataNote();
}

void OptionsDialog::FindEditorClick() {
    fileDialog_.Flags = kFindCaldrunFlags;
    fileDialog_.Filter = kFindCaldrunFilter;
    // A cancel leaves the file name as it was; nothing else happens.
    fileDialog_.ShowOpen(this);
}

void OptionsDialog::OkClick() {
    const Status stored = model_.Accept(fileDialog_.FileName);
    ShowModel();
    if (!stored) {
        messages_.Show(this, PrintableName(SettingsNotSavedMessage(stored)), MessageIcon::Warning);
        if (!model_.GameDataText().empty() && !model_.GameDataLookup().found) {
            gameDataBox_->setFocus();
        } else if (model_.FolderBoxEnabled()) {
            folderBox_->setFocus(); // most often the folder typed is what to mend
        }
        return;
    }
    // A damaged store this write replaced was kept aside first; say where.
    ShowStoreNotice(registry_, messages_, this);
    accept();
}

void OptionsDialog::done(int result) {
    Unload();
    QDialog::done(result);
}

void OptionsDialog::Unload() {
    if (!unloaded_) {
        unloaded_ = true;
        model_.Unload(fileDialog_.FileName);
    }
}

void ShowOptionsDialog(FileDialog& fileDialog, Registry& registry, ProcessEnvironment& environment,
                       FileSystem& fileSystem, MessageBoxes& messages, QWidget* parent,
                       ArchiveControl* archives) {
    OptionsDialog dialog(fileDialog, registry, environment, fileSystem, messages, parent, archives);
    dialog.exec();
}

} // namespace tessary
