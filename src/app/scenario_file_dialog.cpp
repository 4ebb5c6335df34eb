#include "app/scenario_file_dialog.h"

#include "app/local_text.h"
#include "app/message_boxes.h"

#include <QFileInfo>
#include <QMessageBox>

namespace tessary {

bool AskToReplace(QWidget* parent, const QString& fileName) {
    QMessageBox box(parent);
    box.setWindowTitle(QString::fromUtf8(kApplicationTitle));
    box.setIcon(QMessageBox::Warning);
    box.setText(QStringLiteral("%1 already exists. Do you want to replace it?")
                    .arg(PrintableName(fileName)));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

ScenarioFileDialog::ScenarioFileDialog(QWidget* parent, bool askBeforeReplacing,
                                       ReplaceQuestion ask)
    : QFileDialog(parent), askBeforeReplacing_(askBeforeReplacing), ask_(std::move(ask)) {}

void ScenarioFileDialog::accept() {
    if (askBeforeReplacing_ && acceptMode() == AcceptSave) {
        const QStringList chosen = selectedFiles();
        if (chosen.size() == 1) {
            const QFileInfo file(chosen.constFirst());
            if (file.isFile() && !ask_(this, file.fileName())) {
                return;
            }
        }
    }
    QFileDialog::accept();
}

} // namespace tessary
