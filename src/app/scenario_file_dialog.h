#pragma once

#include <QFileDialog>

#include <functional>

namespace tessary {

// "NAME already exists. Do you want to replace it?" with Yes and No (No is the default);
// true for Yes.
bool AskToReplace(QWidget* parent, const QString& fileName);

// The file dialog as the flags ask for it. Qt's own dialog never asks before overwriting in
// the mode where the chosen file must exist, so a save that may overwrite asks here, when a
// choice is confirmed: No keeps the dialog open for another choice, as the system dialog does.
// (A native dialog asks on its own and never comes here.)
class ScenarioFileDialog : public QFileDialog {
    Q_OBJECT
public:
    using ReplaceQuestion = std::function<bool(QWidget* parent, const QString& fileName)>;

    ScenarioFileDialog(QWidget* parent, bool askBeforeReplacing,
                       ReplaceQuestion ask = AskToReplace);

public slots:
    void accept() override;

private:
    bool askBeforeReplacing_;
    ReplaceQuestion ask_;
};

} // namespace tessary
