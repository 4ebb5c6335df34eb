#include "app/options_dialog.h"
#include "app/local_text.h"
#include "app/store_notice.h"

#include <QButtonGroup>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tessary {

namespace {

// Form positions and sizes are in twips, 15 to a logical pixel.
constexpr int Px(int twips) {
    return twips / 15;
}

QRect TwipRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// The classic 8-point form font, or a sans serif of the same metrics.
QFont FormFont(const QFont& base) {
    QFont font = base;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

struct OptionButtonPlace {
    StartupPathKind kind;
    const char* caption;
    QRect place;
};

} // namespace

OptionsDialog::OptionsDialog(FileDialog& fileDialog, Registry& registry,
                             ProcessEnvironment& environment, FileSystem& fileSystem,
                             MessageBoxes& messages, QWidget* parent)
    : QDialog(parent), fileDialog_(fileDialog), registry_(registry), messages_(messages),
      model_(registry, environment, fileSystem) {
    BuildLayout();
    model_.Load(fileDialog_.FileName);
    ShowModel();
}

OptionsDialog::~OptionsDialog() {
    Unload();
}

void OptionsDialog::BuildLayout() {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFont(FormFont(font()));
    setFixedSize(Px(4095), Px(2415));
    move(Px(1545), Px(1845));

    Command3 = new QPushButton(QStringLiteral("&Find Caldrun"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setGeometry(TwipRect(1080, 120, 1935, 375));

    Frame1 = new QGroupBox(QStringLiteral("Startup Path"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(TwipRect(120, 600, 3855, 1215));

    const std::array<OptionButtonPlace, 4> places{{
        {StarCraftMapsFolder, "StarCraft &maps folder", TwipRect(120, 240, 1935, 255)},
        {LastOpenFolder, "Last &open folder", TwipRect(2040, 240, 1575, 255)},
        {ApplicationFolder, "A&pplication folder", TwipRect(120, 480, 1695, 255)},
        {UserDefinedFolder, "&User-defined folder", TwipRect(2040, 480, 1695, 255)},
    }};
    auto* group = new QButtonGroup(this);
    for (const OptionButtonPlace& place : places) {
        auto* button = new QRadioButton(QString::fromLatin1(place.caption), Frame1);
        button->setObjectName(QStringLiteral("Option1_%1").arg(place.kind));
        button->setGeometry(place.place);
        group->addButton(button, static_cast<int>(place.kind));
        Option1[place.kind] = button;
    }
    Option1[StarCraftMapsFolder]->setChecked(true);
    connect(group, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked) {
            Option1Click(index);
        }
    });

    Text3 = new QLineEdit(Frame1);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(TwipRect(120, 840, 3615, 285));
    Text3->setEnabled(false);
    // Only what the user types reaches the model, so a folder text the dialog filled in keeps
    // its bytes even where they are not valid in the locale's encoding.
    connect(Text3, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.SetFolderText(ToLocal(text)); });

    Command1 = new QPushButton(QStringLiteral("O&K"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipRect(480, 1920, 1335, 375));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1Click(); });

    // Esc reaches reject() as well; the close box too.
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(TwipRect(2280, 1920, 1335, 375));
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    connect(Command3, &QPushButton::clicked, this, [this] { Command3Click(); });

    setTabOrder(Command3, Option1[StarCraftMapsFolder]);
    setTabOrder(Option1[StarCraftMapsFolder], Option1[LastOpenFolder]);
    setTabOrder(Option1[LastOpenFolder], Option1[ApplicationFolder]);
    setTabOrder(Option1[ApplicationFolder], Option1[UserDefinedFolder]);
    setTabOrder(Option1[UserDefinedFolder], Text3);
    setTabOrder(Text3, Command1);
    setTabOrder(Command1, Command2);
}

void OptionsDialog::ShowModel() {
    Option1[model_.SelectedKind()]->setChecked(true);
    Text3->setEnabled(model_.FolderBoxEnabled());
    const QString text = FromLocal(model_.FolderText());
    if (Text3->text() != text) {
        Text3->setText(text);
    }
}

void OptionsDialog::Option1Click(int index) {
    model_.SelectKind(static_cast<StartupPathKind>(index));
    Text3->setEnabled(model_.FolderBoxEnabled());
}

void OptionsDialog::Command3Click() {
    fileDialog_.Flags = FindCaldrunFlags;
    fileDialog_.Filter = FindCaldrunFilter;
    // A cancel leaves the file name as it was; nothing else happens.
    fileDialog_.ShowOpen(this);
}

void OptionsDialog::Command1Click() {
    const Status stored = model_.Accept(fileDialog_.FileName);
    ShowModel();
    if (!stored) {
        messages_.Show(this, SettingsNotSavedMessage(stored), MessageIcon::Warning);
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
                       FileSystem& fileSystem, MessageBoxes& messages, QWidget* parent) {
    OptionsDialog dialog(fileDialog, registry, environment, fileSystem, messages, parent);
    dialog.exec();
}

} // namespace tessary
