#pragma once

#include "app/app_services.h"
#include "app/folder_check_model.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QModelIndex;
class QMdiArea;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace tessary {

class BatchRunner;

// Checks every map under a folder, several at once on threads of their own, and lists how each
// one's sections fit its size as the results come. The window's thread only shows them: it
// takes what the threads finished ten times a second, all at once.
class FolderCheckWindow : public QWidget {
    Q_OBJECT
public:
    using OpenMap = std::function<void(const std::string& path)>;

    FolderCheckWindow(AppServices& services, std::string folder, OpenMap open, std::size_t jobs,
                      QWidget* parent = nullptr);
    // Stops the maps that have not started and waits for those being read.
    ~FolderCheckWindow() override;

    FolderCheckModel& Model() { return model_; }
    // True once every map is checked, or the check was cancelled and its last maps are in.
    bool Finished() const { return finished_; }

    // As large as the columns and a screenful of rows ask; Cascade gives a window this size.
    QSize sizeHint() const override;

    void Cancel();
    // Takes in what the threads have finished; the timer calls it.
    void Poll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Work;
    // Opens the map of a row of the view, as a double-click or Enter asks.
    void OpenRow(const QModelIndex& index);
    void FitColumns();
    void Start();
    void ShowState();

    AppServices& services_;
    std::string folder_;
    OpenMap open_;
    std::size_t jobs_;
    FolderCheckModel model_;
    FolderCheckFilter filter_;
    QLabel* status_ = nullptr;
    QTableView* view_ = nullptr;
    QCheckBox* onlyNeedingRepair_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer* timer_ = nullptr;
    bool started_ = false;
    bool cancelled_ = false;
    bool finished_ = false;
    std::shared_ptr<Work> work_;
    std::unique_ptr<BatchRunner> runner_;
};

// Opens the folder check of `folder` as a window of the frame's workspace.
FolderCheckWindow* ShowFolderCheck(AppServices& services, QMdiArea* area, const std::string& folder,
                                   FolderCheckWindow::OpenMap open);
// File, Check Maps in Folder...: asks for the folder, then shows its check.
void CheckMapsInFolder(AppServices& services, QMdiArea* area, FolderCheckWindow::OpenMap open);

} // namespace tessary
