#include "app/qt_file_dialog.h"
#include "app/local_text.h"

#include "app/message_boxes.h"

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
    QFileDialog dialog(parent);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool mustExist = (Flags & OfnFileMustExist) != 0;
    dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!(Flags & OfnOverwritePrompt)) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    dialog.setNameFilters(NameFilters(Filter));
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
            QMessageBox::warning(&dialog, QString::fromUtf8(ApplicationTitle),
                                 QStringLiteral("%1\nFile not found. Check the file name and "
                                                "try again.")
                                     .arg(chosen));
            continue;
        }
        // Qt writes paths with "/"; the program (and the caption the user sees) uses the
        // system's own separator.
        FileName = ToLocal(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
        environment_.ChangeFolder(
            ToLocal(QDir::toNativeSeparators(QFileInfo(chosen).absolutePath())));
        return true;
    }
}

} // namespace tessary
