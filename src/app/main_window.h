#pragma once

#include "app/app_services.h"

#include <QMainWindow>

#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace tessary {

class MapWindow;
class Registry;

inline constexpr const char* kOpenFilter =
    "All StarCraft Scenarios (*.scm;*.scx;*.chk)|*.scm;*.scx;*.chk|StarCraft Scenario "
    "(*.scm)|*.scm|Brood War Scenario (*.scx)|*.scx|Uncompressed StarCraft Scenario "
    "(*.chk)|*.chk|All Files (*.*)|*.*";
inline constexpr const char* kSaveAsFilter =
    "StarCraft Scenario (*.scm)|*.scm|Brood War Scenario (*.scx)|*.scx|Uncompressed StarCraft "
    "Scenario (*.chk)|*.chk";

// The main window: the frame of the map windows, with every command on its menu bar.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // File, Open without the dialog: a new map window for the file, or a message when it
    // cannot be opened (then no window stays open).
    MapWindow* OpenFile(const std::string& path);
    // Opens each file in turn as OpenFile does; one that cannot be opened does not stop the rest.
    void OpenFiles(const std::vector<std::string>& paths);

    // Keeps the last files opened in this settings store and lists them on the File menu.
    void UseRecentFiles(Registry* registry);
    // Takes the size and place the frame had when it last closed from this settings store,
    // kept on the screens there are now, and keeps them there when it closes. Before show().
    void RememberPlacement(Registry* registry);
    // Opens one of the last files; one that is no longer there leaves the list.
    void OpenRecent(const std::string& path);
    void RebuildRecentFiles();
    std::vector<QAction*> RecentFileItems() const { return recentItems_; }

    MapWindow* ActiveMap() const;

    // The menus and their commands.
    QMenu* fileMenu = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* optionsAction = nullptr;
    QMenu* viewMenu = nullptr;
    QAction* previewAction = nullptr;
    QMenu* mapMenu = nullptr;
    QAction* resizeMapAction = nullptr;
    QMenu* windowMenu = nullptr;
    QAction* cascadeAction = nullptr;
    QAction* tileAction = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* readmeAction = nullptr;
    QAction* aboutAction = nullptr;

    // The commands, callable without the menus.
    void Open();
    void Save();
    void SaveAs();
    void UpdateSaveItems();
    // Shows the terrain preview of the active map window.
    void Preview();
    void RebuildWindowMenu();
    // Window, Cascade: as the workspace arranges them, each within the workspace.
    void Cascade();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();

    AppServices& services_;
    QMdiArea* area_ = nullptr;
    bool shutDown_ = false;
    Registry* recentFiles_ = nullptr;
    Registry* placement_ = nullptr;
    std::vector<QAction*> recentItems_; // the entries and the separator below them
};

// The steps before the main window is shown: the application folder becomes the working
// folder, the archive control must be ready (otherwise the reason is shown and false comes
// back: the program ends), then the start-up folder rule runs.
bool StartUp(AppServices& services);

} // namespace tessary
