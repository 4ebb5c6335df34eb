#pragma once

#include "app/file_dialog.h"
#include "app/message_boxes.h"
#include "forms/options_model.h"
#include "interfaces/archive_control.h"
#include "interfaces/file_system.h"
#include "interfaces/process_environment.h"
#include "interfaces/registry.h"

#include <QDialog>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessary {

// The Options dialog: the editor's path (picked through the shared file dialog), the kind of
// start-up folder, and the folder of the game data the pictures draw the terrain from, with a line
// on what was found there. One object per showing: constructing it runs the loading steps, closing
// it in any way gives the file dialog its earlier file name back. When OK cannot store the
// settings, a message says why and the dialog stays open, to try again or cancel.
class OptionsDialog : public QDialog {
    Q_OBJECT

public:
    // `archives` reads the game's archives to say which tilesets they hold; without it the
    // line names the archives only.
    OptionsDialog(FileDialog& fileDialog, Registry& registry, ProcessEnvironment& environment,
                  FileSystem& fileSystem, MessageBoxes& messages, QWidget* parent = nullptr,
                  ArchiveControl* archives = nullptr);
    ~OptionsDialog() override;

    void done(int result) override;

    // Asks for the game data folder, starting in `current`; empty for Cancel. Tests replace it.
    std::function<QString(QWidget* owner, const QString& current)> askGameDataFolder;

private:
    void BuildLayout();
    void ShowModel();
    void StartupKindClick(int index);
    void OkClick();
    void FindEditorClick();
    void ChooseGameDataClick();
    void ShowGameDataNote();
    void Unload();

    FileDialog& fileDialog_;
    Registry& registry_;
    MessageBoxes& messages_;
    FileSystem& fileSystem_;
    ArchiveControl* archives_;
    OptionsModel model_;
    bool unloaded_ = false;

    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* findEditorButton_ = nullptr;
    QGroupBox* startupPathFrame_ = nullptr;
    std::array<QRadioButton*, 4> startupKindButtons_{};
    QLineEdit* folderBox_ = nullptr;
    QLabel* mapsFolderNote_ = nullptr;
    QGroupBox* gameDataFrame_ = nullptr;
    QLineEdit* gameDataBox_ = nullptr;
    QPushButton* chooseGameDataButton_ = nullptr;
    QLabel* gameDataNote_ = nullptr;
};

// Shows the Options dialog modally over `parent` (the main window's "&Options...").
void ShowOptionsDialog(FileDialog& fileDialog, Registry& registry, ProcessEnvironment& environment,
                       FileSystem& fileSystem, MessageBoxes& messages, QWidget* parent,
                       ArchiveControl* archives = nullptr);

} // namespace tessary
