#include "app/qt_file_dialog.h"
#include "app/local_text.h"

#include "app/message_boxes.h"
#include "app/scenario_file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tessary {

QStringList NameFilters(const std::string& filter) {
    const QStringList parts = FromLocal(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        // Qt reads the patterns from the parentheses; a description that already names them
        // keeps its own wording.
        if (description.contains(QLatin1Char('('))) {
            description = description.left(description.indexOf(QLatin1Char('('))).trimmed();
        }
        filters << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    return filters;
}

bool QtFileDialog::ShowOpen(QWidget* parent) {
    return Show(parent, false);
}

bool QtFileDialog::ShowSave(QWidget* parent) {
    return Show(parent, true);
}

bool QtFileDialog::Show(QWidget* parent, bool save) {
    const bool mustExist = (Flags & kOfnFileMustExist) != 0;
    const bool askBeforeReplacing = (Flags & kOfnOverwritePrompt) != 0;
    // Qt asks by itself only where the file need not exist.
    ScenarioFileDialog dialog(parent, askBeforeReplacing && mustExist);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!askBeforeReplacing) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    const QStringList filters = NameFilters(Filter);
    dialog.setNameFilters(filters);
    if (FilterIndex >= 1 && FilterIndex <= static_cast<std::size_t>(filters.size())) {
        dialog.selectNameFilter(filters[static_cast<qsizetype>(FilterIndex - 1)]);
    }
    FilterIndex = 0;
    if (!FileName.empty()) {
        const QFileInfo current(FromLocal(FileName));
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return false;
        }
        const QString chosen = dialog.selectedFiles().constFirst();
        if (mustExist && !QFileInfo(chosen).isFile()) {
            QMessageBox::warning(&dialog, QString::fromUtf8(kApplicationTitle),
                                 QStringLiteral("%1\nFile not found. Check the file name and "
                                                "try again.")
                                     .arg(PrintableName(chosen)));
            continue;
        }
        // Qt writes paths with "/"; the program (and the caption the user sees) uses the
        // system's own separator.
        FileName = ToLocal(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
        // The chosen path is absolute, so the command goes on all the same; a folder that
        // cannot be entered only means the next dialog starts where this one did.
        (void)environment_.ChangeFolder(
            ToLocal(QDir::toNativeSeparators(QFileInfo(chosen).absolutePath())));
        return true;
    }
}

} // namespace tessary
