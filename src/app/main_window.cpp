#include "app/main_window.h"
#include "app/local_text.h"

#include "app/map_window.h"
#include "app/twips.h"
#include "scenario/archive_readiness.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace tessary {

bool StartUp(AppServices& services) {
    services.environment.ChangeFolder(services.environment.ApplicationFolder());
    if (!services.mpq.ArchiveReady()) {
        services.messages.Show(nullptr, ArchiveNotReadyMessage(services.mpq.ArchiveError()),
                               MessageIcon::None);
        return false;
    }
    if (services.ApplyStartupPath) {
        services.ApplyStartupPath();
    }
    return true;
}

MainWindow::MainWindow(AppServices& services, QWidget* parent)
    : QMainWindow(parent), services_(services) {
    setWindowTitle(QString::fromUtf8(ApplicationTitle));
    setFont(FormFont());
    setAcceptDrops(true);
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("workspace"));
    setCentralWidget(area_);
    BuildMenus();
    // The client area starts at 7155 x 6000 twips, 1230 twips from the left and 1515 from
    // the top of the screen; the menu bar comes on top of it.
    resize(Twips(7155), Twips(6000) + menuBar()->sizeHint().height());
    move(Twips(1230), Twips(1515));
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFOpen = mnuFile->addAction(QStringLiteral("&Open..."), this, &MainWindow::Open);
    mnuFSave = mnuFile->addAction(QStringLiteral("&Save"), this, &MainWindow::Save);
    mnuFSaveAs = mnuFile->addAction(QStringLiteral("Save &As..."), this, &MainWindow::SaveAs);
    mnuFile->addSeparator();
    mnuFExit = mnuFile->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    connect(mnuFile, &QMenu::aboutToShow, this, &MainWindow::UpdateSaveItems);

    mnuOptions = menuBar()->addAction(QStringLiteral("&Options..."));
    connect(mnuOptions, &QAction::triggered, this, [this] {
        if (services_.ShowOptions) {
            services_.ShowOptions(this);
        }
    });

    mnuWindow = menuBar()->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    connect(mnuWindow, &QMenu::aboutToShow, this, &MainWindow::RebuildWindowMenu);

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHReadme = mnuHelp->addAction(QStringLiteral("&View &Readme..."));
    mnuHReadme->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHReadme->setShortcutContext(Qt::ApplicationShortcut);
    connect(mnuHReadme, &QAction::triggered, this, [this] {
        if (services_.ShowReadme) {
            services_.ShowReadme(this);
        }
    });
    mnuHelp->addSeparator();
    mnuHAbout = mnuHelp->addAction(QStringLiteral("&About..."));
    connect(mnuHAbout, &QAction::triggered, this, [this] {
        if (services_.ShowAbout) {
            services_.ShowAbout(this);
        }
    });
}

void MainWindow::UpdateSaveItems() {
    const bool active = ActiveMap() != nullptr;
    mnuFSave->setEnabled(active);
    mnuFSaveAs->setEnabled(active);
}

void MainWindow::RebuildWindowMenu() {
    mnuWindow->clear();
    QMdiSubWindow* active = area_->currentSubWindow();
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        QAction* item = mnuWindow->addAction(sub->windowTitle());
        item->setCheckable(true);
        item->setChecked(sub == active);
        connect(item, &QAction::triggered, this, [this, sub] { area_->setActiveSubWindow(sub); });
    }
}

MapWindow* MainWindow::ActiveMap() const {
    // The current window stays known while the application is in the background, too.
    QMdiSubWindow* sub = area_->currentSubWindow();
    return sub ? qobject_cast<MapWindow*>(sub->widget()) : nullptr;
}

std::vector<MapWindow*> MainWindow::Maps() const {
    std::vector<MapWindow*> maps;
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (auto* map = qobject_cast<MapWindow*>(sub->widget())) {
            maps.push_back(map);
        }
    }
    return maps;
}

MapWindow* MainWindow::OpenFile(const std::string& path) {
    auto map = std::make_unique<MapWindow>(services_, path);
    if (const Status status = map->LoadMap(); !status) {
        services_.messages.Show(this, status.reason(), MessageIcon::Critical);
        return nullptr;
    }
    MapWindow* window = map.release();
    QMdiSubWindow* sub =
        area_->addSubWindow(window, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    connect(window, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    sub->show();
    sub->setFixedSize(sub->sizeHint());
    area_->setActiveSubWindow(sub);
    return window;
}

void MainWindow::OpenFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        OpenFile(path);
    }
}

void MainWindow::Open() {
    services_.cd.Flags = OfnFlags;
    services_.cd.Filter = OpenFilter;
    if (!services_.cd.ShowOpen(this)) {
        return;
    }
    OpenFile(services_.cd.FileName);
}

void MainWindow::Save() {
    if (MapWindow* map = ActiveMap()) {
        map->SaveMap();
    }
}

void MainWindow::SaveAs() {
    MapWindow* map = ActiveMap();
    if (!map) {
        return;
    }
    services_.cd.Flags = OfnFlags;
    services_.cd.Filter = SaveAsFilter;
    services_.cd.FileName = map->Caption();
    if (!services_.cd.ShowSave(this)) {
        return;
    }
    map->SetCaption(services_.cd.FileName);
    map->SaveMap();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    area_->closeAllSubWindows();
    if (!shutDown_) {
        shutDown_ = true;
        if (services_.SaveStartupPath) {
            services_.SaveStartupPath();
        }
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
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
