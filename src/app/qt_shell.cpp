#include "app/qt_shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tessary {

QUrl ShellTargetUrl(const std::string& target) {
    static const QRegularExpression schemed(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    QString text = QString::fromStdString(target);
    if (schemed.match(text).hasMatch()) {
        return QUrl(text);
    }
    QString file = QFile::decodeName(QByteArray::fromStdString(target));
    return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
}

bool QtShell::Open(QWidget* /*owner*/, const std::string& target) {
    return QDesktopServices::openUrl(ShellTargetUrl(target));
}

} // namespace tessary
