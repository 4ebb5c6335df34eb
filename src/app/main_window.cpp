#include "app/main_window.h"
#include "app/local_text.h"

#include "app/close_keys.h"
#include "app/folder_check_window.h"
#include "app/map_status_bar.h"
#include "app/map_title_style.h"
#include "app/map_window.h"
#include "app/menu_text.h"
#include "app/normal_frame.h"
#include "app/path_elision.h"
#include "app/preview_window.h"
#include "app/resize_map_command.h"
#include "app/twips.h"
#include "file_io/out_of_memory.h"
#include "forms/archive_readiness.h"
#include "forms/file_filter.h"
#include "interfaces/path_text.h"
#include "settings/recent_files.h"
#include "settings/startup_settings.h"
#include "settings/window_placement.h"
#include "text/printable_text.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

#include <utility>

namespace tessary {

namespace {

// How wide, in average characters, a path may be drawn on a menu.
constexpr int kMenuPathChars = 60;

} // namespace

bool StartUp(AppServices& services) {
    const std::string applicationFolder = services.environment.ApplicationFolder();
    const Status inApplicationFolder = services.environment.ChangeFolder(applicationFolder);
    if (const Status ready = services.mpq.ArchiveReady(); !ready) {
        services.messages.Show(nullptr, ArchiveNotReadyMessage(ready), MessageIcon::None);
        return false;
    }
    // Neither folder is needed to work: say why the file dialog starts elsewhere, and go on.
    if (!inApplicationFolder) {
        services.messages.Show(
            nullptr,
            PrintableName(WorkingFolderNotChangedMessage(applicationFolder, inApplicationFolder)),
            MessageIcon::Warning);
    }
    if (services.ApplyStartupPath) {
        if (const Status inStartupFolder = services.ApplyStartupPath(); !inStartupFolder) {
            services.messages.Show(nullptr, PrintableName(inStartupFolder.reason()),
                                   MessageIcon::Warning);
        }
    }
    return true;
}

MainWindow::MainWindow(AppServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setFont(FormFont());
    setAcceptDrops(true);
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("workspace"));
    // A map window moved or left outside the visible part is reached by scrolling.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    BuildMenus();
    // The keys of Save and Save As follow the active window, not only the last look at the menu.
    connect(area_, &QMdiArea::subWindowActivated, this, &MainWindow::UpdateSaveItems);
    // The client area starts at 7155 x 6000 twips, 1230 twips from the left and 1515 from
    // the top of the screen; the menu bar comes on top of it, the status bar below.
    resize(Twips(7155),
           Twips(6000) + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    move(Twips(1230), Twips(1515));
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus() {
    fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    openAction = fileMenu->addAction(QStringLiteral("&Open..."), this, &MainWindow::Open);
    saveAction = fileMenu->addAction(QStringLiteral("&Save"), this, &MainWindow::Save);
    saveAsAction = fileMenu->addAction(QStringLiteral("Save &As..."), this, &MainWindow::SaveAs);
    fileMenu->addAction(QStringLiteral("Check Maps in &Folder..."), this, [this] {
        CheckMapsInFolder(services_, area_, [this](const std::string& path) { OpenFile(path); });
    });
    fileMenu->addSeparator();
    exitAction = fileMenu->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    // The platform's own keys (Save As and Exit have none on Windows); they answer wherever
    // the focus is in the frame, a map window's box too.
    for (const auto& [item, keys] :
         {std::pair{openAction, QKeySequence::Open}, std::pair{saveAction, QKeySequence::Save},
          std::pair{saveAsAction, QKeySequence::SaveAs},
          std::pair{exitAction, QKeySequence::Quit}}) {
        item->setShortcuts(keys);
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    connect(fileMenu, &QMenu::aboutToShow, this, &MainWindow::UpdateSaveItems);
    connect(fileMenu, &QMenu::aboutToShow, this, &MainWindow::RebuildRecentFiles);

    optionsAction = menuBar()->addAction(QStringLiteral("&Options..."));
    connect(optionsAction, &QAction::triggered, this, [this] {
        if (services_.ShowOptions) {
            services_.ShowOptions(this);
        }
        // The game data may have been chosen anew, or its files mended: every picture is
        // drawn again from what is found now.
        if (services_.terrain != nullptr) {
            services_.terrain->Reload(true);
            for (QMdiSubWindow* sub : area_->subWindowList()) {
                if (auto* preview = qobject_cast<PreviewWindow*>(sub->widget())) {
                    preview->ScheduleRefresh();
                }
            }
        }
    });

    viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    previewAction =
        viewMenu->addAction(QStringLiteral("Terrain &Preview"), this, &MainWindow::Preview);
    previewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    previewAction->setShortcutContext(Qt::ApplicationShortcut);
    connect(viewMenu, &QMenu::aboutToShow, this,
            [this] { previewAction->setEnabled(ActiveMap() != nullptr); });

    mapMenu = menuBar()->addMenu(QStringLiteral("&Map"));
    mapMenu->setObjectName(QStringLiteral("mapMenu"));
    resizeMapAction = mapMenu->addAction(QStringLiteral("&Resize Map..."), this,
                                         [this] { ShowResizeMap(services_, this, ActiveMap()); });
    connect(mapMenu, &QMenu::aboutToShow, this,
            [this] { resizeMapAction->setEnabled(ActiveMap() != nullptr); });

    windowMenu = menuBar()->addMenu(QStringLiteral("&Window"));
    windowMenu->setObjectName(QStringLiteral("windowMenu"));
    connect(windowMenu, &QMenu::aboutToShow, this, &MainWindow::RebuildWindowMenu);
    // Owned by the frame, so that rebuilding the menu keeps them.
    cascadeAction = new QAction(QStringLiteral("&Cascade"), this);
    connect(cascadeAction, &QAction::triggered, this, &MainWindow::Cascade);
    tileAction = new QAction(QStringLiteral("&Tile"), this);
    connect(tileAction, &QAction::triggered, area_, &QMdiArea::tileSubWindows);
    RebuildWindowMenu();

    helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    readmeAction = helpMenu->addAction(QStringLiteral("&View &Readme..."));
    readmeAction->setShortcut(QKeySequence(Qt::Key_F1));
    readmeAction->setShortcutContext(Qt::ApplicationShortcut);
    connect(readmeAction, &QAction::triggered, this, [this] {
        if (services_.ShowReadme) {
            services_.ShowReadme(this);
        }
    });
    helpMenu->addSeparator();
    aboutAction = helpMenu->addAction(QStringLiteral("&About..."));
    connect(aboutAction, &QAction::triggered, this, [this] {
        if (services_.ShowAbout) {
            services_.ShowAbout(this);
        }
    });
}

void MainWindow::Cascade() {
    area_->cascadeSubWindows();
    // The workspace gives each window the size it asks for, past its own edges too: a window
    // that can be resized ends within them, never below its smallest size.
    const QRect room = area_->viewport()->rect();
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (sub->minimumSize() != sub->maximumSize()) {
            sub->resize(sub->size().boundedTo(
                QSize(room.right() + 1 - sub->x(), room.bottom() + 1 - sub->y())));
        }
    }
}

void MainWindow::UpdateSaveItems() {
    const bool active = ActiveMap() != nullptr;
    saveAction->setEnabled(active);
    saveAsAction->setEnabled(active);
}

void MainWindow::RebuildWindowMenu() {
    windowMenu->clear();
    const QList<QMdiSubWindow*> subs = area_->subWindowList();
    cascadeAction->setEnabled(!subs.isEmpty());
    tileAction->setEnabled(!subs.isEmpty());
    windowMenu->addAction(cascadeAction);
    windowMenu->addAction(tileAction);
    if (!subs.isEmpty()) {
        windowMenu->addSeparator();
    }
    QMdiSubWindow* active = area_->currentSubWindow();
    // Titles are whole paths: a long one keeps its file name and the menu a sensible width.
    const QFontMetrics metrics(windowMenu->font());
    const int width = metrics.averageCharWidth() * kMenuPathChars;
    for (QMdiSubWindow* sub : subs) {
        QAction* item =
            windowMenu->addAction(LiteralMenuText(ElidedPath(sub->windowTitle(), metrics, width)));
        item->setToolTip(sub->windowTitle());
        item->setCheckable(true);
        item->setChecked(sub == active);
        connect(item, &QAction::triggered, this, [this, sub] { area_->setActiveSubWindow(sub); });
    }
}

void MainWindow::RememberPlacement(Registry* registry) {
    placement_ = registry;
    const std::optional<WindowPlacement> stored =
        registry ? ReadWindowPlacement(*registry) : std::nullopt;
    if (!stored) {
        return; // the first start keeps the size and place the frame is built with
    }
    std::vector<DesktopRect> screens;
    // The primary screen first: a place on no screen there is now goes there.
    const QList<QScreen*> all = QGuiApplication::screens();
    for (QScreen* screen : all) {
        const QRect room = screen->availableGeometry();
        const DesktopRect rect{room.x(), room.y(), room.width(), room.height()};
        if (screen == QGuiApplication::primaryScreen()) {
            screens.insert(screens.begin(), rect);
        } else {
            screens.push_back(rect);
        }
    }
    const DesktopRect shown = PlaceOnScreens(stored->normal, screens);
    setGeometry(shown.x, shown.y, shown.width, shown.height);
    if (stored->maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void MainWindow::UseRecentFiles(Registry* registry) {
    recentFiles_ = registry;
    RebuildRecentFiles();
}

void MainWindow::RebuildRecentFiles() {
    for (QAction* item : recentItems_) {
        fileMenu->removeAction(item);
        item->deleteLater(); // it may be the item being chosen right now
    }
    recentItems_.clear();
    if (!recentFiles_) {
        return;
    }
    const std::vector<std::string> list = ReadRecentFiles(*recentFiles_);
    if (list.empty()) {
        return;
    }
    // A long path keeps its file name; the menu stays a sensible width.
    const QFontMetrics metrics(fileMenu->font());
    const int width = metrics.averageCharWidth() * kMenuPathChars;
    int number = 1;
    for (const std::string& path : list) {
        const QString text = QStringLiteral("&%1 %2").arg(number++).arg(
            LiteralMenuText(ElidedPath(FromLocal(path), metrics, width)));
        auto* item = new QAction(text, fileMenu);
        item->setToolTip(FromLocal(path));
        connect(item, &QAction::triggered, this, [this, path] { OpenRecent(path); });
        recentItems_.push_back(item);
    }
    recentItems_.push_back(new QAction(fileMenu));
    recentItems_.back()->setSeparator(true);
    for (QAction* item : recentItems_) {
        fileMenu->insertAction(exitAction, item);
    }
}

void MainWindow::OpenRecent(const std::string& path) {
    // A path leaves the list only when it failed to open and the file is gone. A file that exists
    // but could not be loaded keeps its entry. The order of the tests spares the file lookup after
    // a success, where OpenFile has already updated the list.
    if (!OpenFile(path) && recentFiles_ && !services_.fs.FileExists(path)) {
        RemoveRecentFile(*recentFiles_, path);
        RebuildRecentFiles();
    }
}

MapWindow* MainWindow::ActiveMap() const {
    // The current window stays known while the application is in the background, too.
    QMdiSubWindow* sub = area_->currentSubWindow();
    if (auto* preview = sub ? qobject_cast<PreviewWindow*>(sub->widget()) : nullptr) {
        return preview->Map(); // a preview stands for its map
    }
    // Another kind of window, such as a folder check, fits neither cast and gives null, as does an
    // empty workspace; callers have to allow for it.
    return sub ? qobject_cast<MapWindow*>(sub->widget()) : nullptr;
}

MapWindow* MainWindow::OpenFile(const std::string& path) {
    std::unique_ptr<MapWindow> map;
    Status status;
    try {
        map = std::make_unique<MapWindow>(services_, path);
        status = map->LoadMap();
    } catch (const std::bad_alloc&) {
        status = NotEnoughMemoryToOpen(path);
    }
    if (!status) {
        const std::string notOpened = "Could not open ";
        ShowFrameStatus(statusBar(), FromLocal(PrintableName(notOpened + FileNameOf(path))),
                        FromLocal(PrintableName(status.reason())));
        services_.messages.Show(this, PrintableName(status.reason()), MessageIcon::Critical);
        return nullptr;
    }
    MapWindow* window = map.release();
    QMdiSubWindow* sub =
        area_->addSubWindow(window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setStyle(MapTitleStyle::Shared());
    KeepNormalFrame(sub);
    // The system menu ends with its close item, which answers only while its window is active.
    if (QMenu* menu = sub->systemMenu(); menu && !menu->actions().isEmpty()) {
        QAction* close = menu->actions().constLast();
        close->setShortcuts(WithMapCloseKeys(close->shortcuts()));
    }
    sub->setWindowTitle(window->windowTitle());
    connect(window, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    FollowMapStatus(statusBar(), window);
    // Over a maximised window the workspace would open this one maximised too, and its fixed
    // size would then lose the frame: it opens at its normal frame, on top.
    const bool dontMaximize = area_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    sub->show();
    sub->setFixedSize(sub->sizeHint());
    area_->setActiveSubWindow(sub);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, dontMaximize);
    if (recentFiles_) {
        AddRecentFile(*recentFiles_, path);
        RebuildRecentFiles();
    }
    return window;
}

void MainWindow::OpenFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // A file that fails shows its message, and the next one is still tried.
        OpenFile(path);
    }
}

void MainWindow::Open() {
    services_.fileDialog.Flags = kOfnFlags;
    services_.fileDialog.Filter = kOpenFilter;
    if (!services_.fileDialog.ShowOpen(this)) {
        return;
    }
    OpenFile(services_.fileDialog.FileName);
}

void MainWindow::Preview() {
    ShowPreview(services_, area_, ActiveMap());
}

void MainWindow::Save() {
    if (MapWindow* map = ActiveMap()) {
        (void)map->SaveMap(); // the map window tells the user of a failure
    }
}

void MainWindow::SaveAs() {
    MapWindow* map = ActiveMap();
    if (!map) {
        return;
    }
    services_.fileDialog.Flags = kOfnFlags;
    services_.fileDialog.Filter = kSaveAsFilter;
    // The caption serves as the file name: the dialog proposes it, and the filter is picked to
    // match it.
    services_.fileDialog.FileName = map->Caption();
    services_.fileDialog.FilterIndex = FilterIndexFor(kSaveAsFilter, map->Caption());
    if (!services_.fileDialog.ShowSave(this)) {
        return;
    }
    // The chosen name is put in the caption before SaveMap runs. A cancelled dialog has returned
    // above and left the caption as it was.
    map->SetCaption(services_.fileDialog.FileName);
    (void)map->SaveMap(); // the map window tells the user of a failure
}

void MainWindow::closeEvent(QCloseEvent* event) {
    area_->closeAllSubWindows();
    if (!shutDown_) {
        shutDown_ = true;
        if (placement_) {
            // A maximised frame keeps the size and place it returns to.
            const QRect normal = isMaximized() ? normalGeometry() : geometry();
            if (normal.isValid()) {
                WriteWindowPlacement(
                    *placement_,
                    {{normal.x(), normal.y(), normal.width(), normal.height()}, isMaximized()});
            }
        }
        if (services_.SaveStartupPath) {
            services_.SaveStartupPath();
        }
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL lets the drag in; dropEvent sorts out which ones are local files.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        // A drop of two files and a web link opens the two files; with no local file among the
        // URLs nothing is opened.
        if (url.isLocalFile()) {
            paths.push_back(ToLocal(QDir::toNativeSeparators(url.toLocalFile())));
        }
    }
    if (!paths.empty()) {
        event->acceptProposedAction();
        OpenFiles(paths);
    }
}

} // namespace tessary
