#include "app/options_dialog.h"
#include "app/store_notice.h"
#include "interfaces/path_text.h"
#include "kit/temp_dir.h"
#include "platform/files/posix_file_system.h"
#include "platform/settings_store/registry_file_store.h"
#include "platform/system_services.h"
#include "scenario/little_endian.h"
#include "settings/reg_access.h"
#include "settings/startup_settings.h"

#include "app_fakes.h"
#include "recording_shell.h"
#include "support/fake_environment.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace tessary {
namespace {

using test::Child;
using test::TempDir;

using test::FakeEnvironment;

// Answers each showing with the next scripted choice (nullopt: the user cancels) and, like the
// real dialog, moves the working folder to a chosen file's folder.
class ScriptedFileDialog : public FileDialog {
public:
    // Holds a reference, so the environment must outlive this object; the fixture declares it
    // earlier for that reason.
    explicit ScriptedFileDialog(ProcessEnvironment& environment) : environment_(environment) {}

    // Consumed from the front, one entry per showing. Once the queue is empty, further showings
    // count as cancelled.
    std::deque<std::optional<std::string>> choices;
    struct Shown {
        std::string fileName;
        std::string filter;
        std::uint32_t flags;
    };
    std::vector<Shown> shown;

    bool ShowOpen(QWidget*) override {
        // Recorded before the choice is applied, so a test sees the name, filter and flags the
        // dialog was opened with, not the name it returned.
        shown.push_back({FileName, Filter, Flags});
        std::optional<std::string> choice;
        if (!choices.empty()) {
            choice = choices.front();
            choices.pop_front();
        }
        if (!choice) {
            return false;
        }
        // A cancelled showing returns before this point and so changes neither the name nor the
        // working folder.
        FileName = *choice;
        (void)environment_.ChangeFolder(std::filesystem::path(*choice).parent_path().string());
        return true;
    }
    bool ShowSave(QWidget*) override {
        ADD_FAILURE() << "the Options dialog never saves";
        return false;
    }

private:
    ProcessEnvironment& environment_;
};

// The caption, in the form's font, fits the part of its button that the style leaves for text.
bool CaptionFits(const QAbstractButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    // The two kinds of button reserve different room: a radio button loses some to its indicator,
    // a push button to its frame. The style must be asked for the matching element.
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    const QRect contents = button.style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_PushButtonContents, &option, &button);
    // The ampersand marks the access letter and is not drawn, so it is removed before measuring:
    // \"&Cancel\" is measured as \"Cancel\".
    return button.fontMetrics().horizontalAdvance(QString(button.text()).remove('&')) <=
           contents.width();
}

class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& folder : {app, working, editorFolder}) {
            std::filesystem::create_directories(folder);
        }
        env.applicationFolder = app;
        env.workingFolder = working;
        // Stands for a name left by an earlier file choice elsewhere; tests compare against it to
        // see that the dialog put it back.
        fileDialog.FileName = "/maps/last opened.scx";
    }

    std::string Stored(const char* valueName) {
        return GetRegValue(store, SettingsValuePath(valueName));
    }
    void StoreSettings(std::uint32_t kind, const std::string& startupPath) {
        CreateRegKey(store, SettingsKey);
        SetRegValue(store, SettingsValuePath(kStartupPathTypeValueName),
                    little_endian::Bytes32(kind), kRegDword);
        SetRegValue(store, SettingsValuePath(kStartupPathValueName), startupPath);
    }

    TempDir dir;
    std::string app = dir.file("app");
    std::string working = dir.file("working");
    std::string editorFolder = dir.file("tools");
    std::string file = dir.file("registry.reg");
    RegistryFileStore store{file};
    FakeEnvironment env;
    SystemFileSystem fileSystem;
    ScriptedFileDialog fileDialog{env};
    test::RecordingMessageBoxes messages;
};

TEST_F(OptionsDialogTest, LayoutFollowsTheFormTable) {
    OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
    EXPECT_EQ(dialog.windowTitle(), "Options");
    EXPECT_EQ(dialog.size(), QSize(273, 279));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);

    struct Place {
        const char* name;
        const char* caption;
        QRect twips;
        const char* parent;
    };
    const std::vector<Place> places = {
        {"findEditorButton", "&Find Caldrun", {1080, 120, 1935, 375}, "optionsDialog"},
        {"startupPathFrame", "Startup Path", {120, 600, 3855, 1455}, "optionsDialog"},
        {"mapsFolderOption", "StarCraft &maps folder", {120, 240, 1935, 255}, "startupPathFrame"},
        {"lastOpenFolderOption", "Last &open folder", {2040, 240, 1575, 255}, "startupPathFrame"},
        {"applicationFolderOption",
         "A&pplication folder",
         {120, 480, 1695, 255},
         "startupPathFrame"},
        {"userDefinedFolderOption",
         "&User-defined folder",
         {2040, 480, 1695, 255},
         "startupPathFrame"},
        {"folderBox", "", {120, 840, 3615, 285}, "startupPathFrame"},
        {"mapsFolderNote", "", {120, 1170, 3615, 195}, "startupPathFrame"},
        {"gameDataFrame", "Game data", {120, 2100, 3855, 1485}, "optionsDialog"},
        {"gameDataBox", "", {120, 255, 2775, 285}, "gameDataFrame"},
        {"chooseGameDataButton", "C&hoose...", {2955, 240, 780, 315}, "gameDataFrame"},
        {"gameDataNote", "", {120, 600, 3615, 840}, "gameDataFrame"},
        {"okButton", "O&K", {480, 3690, 1335, 375}, "optionsDialog"},
        {"cancelButton", "&Cancel", {2280, 3690, 1335, 375}, "optionsDialog"},
    };
    for (const Place& place : places) {
        QWidget* widget = Child<QWidget>(dialog, place.name);
        ASSERT_NE(widget, nullptr);
        const QRect expected(place.twips.x() / 15, place.twips.y() / 15, place.twips.width() / 15,
                             place.twips.height() / 15);
        EXPECT_EQ(widget->geometry(), expected) << place.name;
        EXPECT_EQ(widget->parentWidget()->objectName(), place.parent) << place.name;
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            caption = button->text();
            EXPECT_TRUE(CaptionFits(*button)) << place.name;
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            caption = frame->title();
        }
        EXPECT_EQ(caption.toStdString(), place.caption) << place.name;
    }
    EXPECT_TRUE(Child<QPushButton>(dialog, "okButton")->isDefault());
    EXPECT_FALSE(Child<QPushButton>(dialog, "cancelButton")->isDefault());
    EXPECT_EQ(dialog.font().pointSize(), 8);
}

TEST_F(OptionsDialogTest, FirstRunShowsTheDefaults) {
    {
        OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
        EXPECT_TRUE(Child<QRadioButton>(dialog, "mapsFolderOption")->isChecked());
        QLineEdit* folderBox = Child<QLineEdit>(dialog, "folderBox");
        EXPECT_FALSE(folderBox->isEnabled());
        // No maps folder: the box names none, not the Windows default install folder.
        EXPECT_EQ(folderBox->text(), "");
        EXPECT_EQ(fileDialog.FileName, app + kPathSeparator + "Caldrun.exe");
        EXPECT_EQ(Child<QLabel>(dialog, "mapsFolderNote")->text(),
                  "No StarCraft maps folder was found.");

        // The option buttons share one handler: only a user-defined folder can be typed, and
        // the box keeps its text.
        for (const char* name :
             {"userDefinedFolderOption", "lastOpenFolderOption", "applicationFolderOption",
              "userDefinedFolderOption", "mapsFolderOption"}) {
            QTest::mouseClick(Child<QRadioButton>(dialog, name), Qt::LeftButton);
            EXPECT_EQ(folderBox->isEnabled(), std::string(name) == "userDefinedFolderOption")
                << name;
            EXPECT_EQ(folderBox->text(), "");
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }
    EXPECT_EQ(fileDialog.FileName, "/maps/last opened.scx");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Whichever kind is chosen, the dialog says where the game's maps folder is; a long folder is
// shortened in its middle to fit, and shown whole in the tooltip.
TEST_F(OptionsDialogTest, TheNoteNamesTheMapsFolderFoundInTheWinePrefix) {
    env.winePrefix = dir.file("a wine prefix with a long name for the maps folder to be cut");
    const std::string maps = env.winePrefix + "/drive_c/StarCraft/Maps";
    std::filesystem::create_directories(maps);
    StoreSettings(LastOpenFolder, working);

    OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "lastOpenFolderOption")->isChecked());
    QLabel* note = Child<QLabel>(dialog, "mapsFolderNote");
    EXPECT_EQ(note->toolTip().toStdString(), "StarCraft maps folder: " + maps);
    EXPECT_TRUE(note->text().startsWith("StarCraft maps folder: "));
    EXPECT_TRUE(note->text().endsWith("StarCraft/Maps"));
    EXPECT_LE(note->fontMetrics().horizontalAdvance(note->text()), note->width());
    QTest::mouseClick(Child<QRadioButton>(dialog, "mapsFolderOption"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(Stored(kStartupPathValueName), maps);
}

TEST_F(OptionsDialogTest, TheNoteShowsAFolderNameWithControlCharactersEscaped) {
    env.winePrefix = dir.file("prefix\x1b[31m\nline");
    std::filesystem::create_directories(env.winePrefix + "/drive_c/StarCraft/Maps");
    OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
    QLabel* note = Child<QLabel>(dialog, "mapsFolderNote");
    EXPECT_EQ(note->toolTip().toStdString(),
              "StarCraft maps folder: " + dir.file("prefix\\x1b[31m\\x0aline") +
                  "/drive_c/StarCraft/Maps");
    EXPECT_FALSE(note->text().contains(QChar('\x1b')));
}

TEST_F(OptionsDialogTest, AccessLettersReachTheirControls) {
    fileDialog.choices = {std::nullopt};
    OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // An access letter clicks its button after a short press animation.
    QTest::keyClick(&dialog, Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Child<QRadioButton>(dialog, "userDefinedFolderOption")->isChecked(); }));
    EXPECT_TRUE(Child<QLineEdit>(dialog, "folderBox")->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Child<QRadioButton>(dialog, "applicationFolderOption")->isChecked(); }));
    EXPECT_FALSE(Child<QLineEdit>(dialog, "folderBox")->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileDialog.shown.size() == 1; }));
    QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(OptionsDialogTest, FindThenCancelMovesTheWorkingFolderButStoresNothing) {
    const std::string editor = editorFolder + "/Caldrun.exe";
    fileDialog.choices = {editor};
    {
        OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
        QTest::mouseClick(Child<QPushButton>(dialog, "findEditorButton"), Qt::LeftButton);
        ASSERT_EQ(fileDialog.shown.size(), 1u);
        EXPECT_EQ(fileDialog.shown[0].fileName, app + kPathSeparator + "Caldrun.exe");
        EXPECT_EQ(fileDialog.shown[0].flags, 0x1006u);
#ifdef _WIN32
        EXPECT_EQ(fileDialog.shown[0].filter, "Caldrun.exe|*.exe|All Files (*.*)|*.*");
#else
        EXPECT_EQ(fileDialog.shown[0].filter, "All Files (*.*)|*.*|Caldrun.exe|*.exe");
#endif
        EXPECT_EQ(fileDialog.FileName, editor);
        QTest::mouseClick(Child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(env.workingFolder, editorFolder);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(fileDialog.FileName, "/maps/last opened.scx");
}

TEST_F(OptionsDialogTest, FindCancelledKeepsTheEditorPath) {
    CreateRegKey(store, SettingsKey);
    SetRegValue(store, SettingsValuePath(kCaldrunValueName), "/old/Caldrun.exe");
    fileDialog.choices = {std::nullopt};
    OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
    dialog.show();
    QTest::mouseClick(Child<QPushButton>(dialog, "findEditorButton"), Qt::LeftButton);
    QTest::keyClick(&dialog, Qt::Key_Return); // OK is the default button
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(kCaldrunValueName), "/old/Caldrun.exe");
    EXPECT_EQ(env.workingFolder, working);
}

TEST_F(OptionsDialogTest, FindThenOkUnderLastOpenFolderStoresTheEditorsFolder) {
    const std::string editor = editorFolder + "/Caldrun.exe";
    fileDialog.choices = {editor};
    {
        OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
        QTest::mouseClick(Child<QRadioButton>(dialog, "lastOpenFolderOption"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "findEditorButton"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Child<QLineEdit>(dialog, "folderBox")->text().toStdString(), editorFolder);
    }
    EXPECT_EQ(Stored(kCaldrunValueName), editor);
    EXPECT_EQ(Stored(kStartupPathTypeValueName), std::string("\0\0\0\0", 4));
    EXPECT_EQ(Stored(kStartupPathValueName), editorFolder);
    EXPECT_EQ(env.workingFolder, editorFolder);
    EXPECT_EQ(fileDialog.FileName, "/maps/last opened.scx");
}

// A folder typed that is not there is refused with a message naming it; the dialog stays open
// and nothing is stored.
TEST_F(OptionsDialogTest, UserDefinedFolderThatDoesNotExistIsRefusedAndTheDialogStays) {
    StoreSettings(StarCraftMapsFolder, working);
    test::WriteFileBytes(dir.file("a file"), "x");
    const struct {
        std::string folder;
        const char* says;
    } cases[] = {{dir.file("no such folder"), "does not exist"},
                 {dir.file("a file"), "is a file, not a folder"}};
    for (const auto& c : cases) {
        messages.shown.clear();
        OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
        dialog.show();
        QTest::mouseClick(Child<QRadioButton>(dialog, "userDefinedFolderOption"), Qt::LeftButton);
        QLineEdit* folderBox = Child<QLineEdit>(dialog, "folderBox");
        folderBox->clear();
        QTest::keyClicks(folderBox, QString::fromStdString(c.folder));
        QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible()) << c.folder;
        ASSERT_EQ(messages.shown.size(), 1u) << c.folder;
        EXPECT_EQ(messages.shown[0].text, "The settings were not saved: the start-up folder \"" +
                                              c.folder + "\" " + c.says +
                                              ". The settings stored before are kept.");
    }
    EXPECT_EQ(Stored(kStartupPathTypeValueName), std::string("\3\0\0\0", 4));
    EXPECT_EQ(Stored(kStartupPathValueName), working);
    EXPECT_EQ(Stored(kCaldrunValueName), ""); // nothing of the refused OK is stored
    EXPECT_EQ(env.workingFolder, working);
}

TEST_F(OptionsDialogTest, UserDefinedFolderThatExistsIsStoredAndEntered) {
    StoreSettings(UserDefinedFolder, working);
    {
        OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
        QLineEdit* folderBox = Child<QLineEdit>(dialog, "folderBox");
        EXPECT_TRUE(folderBox->isEnabled());
        EXPECT_EQ(folderBox->text().toStdString(), working);
        folderBox->selectAll();
        QTest::keyClicks(folderBox, QString::fromStdString(editorFolder));
        QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    }
    EXPECT_EQ(Stored(kStartupPathValueName), editorFolder);
    EXPECT_EQ(env.workingFolder, editorFolder);
}

TEST_F(OptionsDialogTest, TheCloseBoxWritesNothing) {
    StoreSettings(7, working);
    const std::string before = test::ReadFileBytes(file);
    {
        OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
        EXPECT_TRUE(Child<QRadioButton>(dialog, "mapsFolderOption")->isChecked());
        dialog.show();
        QTest::mouseClick(Child<QRadioButton>(dialog, "applicationFolderOption"), Qt::LeftButton);
        dialog.close();
        EXPECT_EQ(fileDialog.FileName, "/maps/last opened.scx");
    }
    EXPECT_EQ(test::ReadFileBytes(file), before);
}

} // namespace
} // namespace tessary

namespace tessary {
namespace {

TEST_F(OptionsDialogTest, OkWhileAnotherCopyHoldsTheLockSaysNothingWasSaved) {
    StoreSettings(ApplicationFolder, working);
    CreateRegKey(store, SettingsKey);
    SetRegValue(store, SettingsValuePath(kCaldrunValueName), "/old/Caldrun.exe");
    const std::string before = test::ReadFileBytes(file);
    const int other = ::open((file + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    const std::string editor = editorFolder + "/Caldrun.exe";
    fileDialog.choices = {editor};
    OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
    dialog.show();
    QTest::mouseClick(Child<QPushButton>(dialog, "findEditorButton"), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(dialog, "lastOpenFolderOption"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);

    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].text;
    EXPECT_EQ(text.rfind("The settings were not saved: ", 0), 0u) << text;
    EXPECT_NE(text.find("\"" + file + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("locked by another running copy of Tessary"), std::string::npos) << text;
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.shown[0].parent, &dialog);
    EXPECT_TRUE(dialog.isVisible()); // to try again, or cancel
    EXPECT_EQ(test::ReadFileBytes(file), before);

    // The other copy is done: the same OK now stores everything.
    ::close(other);
    QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Stored(kCaldrunValueName), editor);
    EXPECT_EQ(Stored(kStartupPathTypeValueName), std::string("\0\0\0\0", 4));
    EXPECT_EQ(Stored(kStartupPathValueName), editorFolder);
}

TEST_F(OptionsDialogTest, ADamagedStoreIsToldOnceNamingItsBackup) {
    const std::string damaged = "REGEDIT4\n[HKEY_CURRENT_USER\\Software\n";
    test::WriteFileBytes(file, damaged);
    // At start-up, and again later: one message.
    ShowStoreNotice(store, messages, nullptr);
    ShowStoreNotice(store, messages, nullptr);
    ASSERT_EQ(messages.shown.size(), 1u);
    const std::string& text = messages.shown[0].text;
    EXPECT_NE(text.find("\"" + file + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"" + file + ".bad\""), std::string::npos) << text;
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(test::ReadFileBytes(file + ".bad"), damaged);

    // OK replaces the damaged file without telling of it a second time.
    {
        OptionsDialog dialog(fileDialog, store, env, fileSystem, messages);
        ::testing::internal::CaptureStderr();
        QTest::mouseClick(Child<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Stored(kCaldrunValueName), app + kPathSeparator + "Caldrun.exe");
    EXPECT_EQ(test::ReadFileBytes(file + ".bad"), damaged);
    EXPECT_FALSE(std::filesystem::exists(file + ".bad.1"));

    // The store's name is shown with its control characters escaped.
    const std::string odd = dir.file("odd\x1b[2J.reg");
    test::WriteFileBytes(odd, damaged);
    RegistryFileStore oddStore{odd};
    ShowStoreNotice(oddStore, messages, nullptr);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[1].text.find("\"" + dir.file("odd\\x1b[2J.reg") + "\""),
              std::string::npos)
        << messages.shown[1].text;
    EXPECT_EQ(messages.shown[1].text.find('\x1b'), std::string::npos);
}

} // namespace
} // namespace tessary
