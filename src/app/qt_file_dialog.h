#pragma once

#include "app/file_dialog.h"
#include "interfaces/process_environment.h"

#include <QStringList>

namespace tessary {

// "desc|pattern;pattern|desc|pattern" as the name filters of a Qt file dialog.
QStringList NameFilters(const std::string& filter);

// The file dialog over QFileDialog. A confirmed choice moves the working folder to the chosen
// file's folder.
class QtFileDialog : public FileDialog {
public:
    explicit QtFileDialog(ProcessEnvironment& environment) : environment_(environment) {}
    bool ShowOpen(QWidget* parent) override;
    bool ShowSave(QWidget* parent) override;

private:
    bool Show(QWidget* parent, bool save);
    ProcessEnvironment& environment_;
};

} // namespace tessary
