#pragma once

#include "app/shell.h"

#include <QUrl>

namespace tessary {

// Opens files and addresses through the desktop's own handlers.
class QtShell : public Shell {
public:
    bool Open(QWidget* owner, const std::string& target) override;
};

// The address of a shell target: an address with a scheme ("https:", "mailto:") as it is,
// anything else as a local file. A one-letter scheme is a drive ("C:\maps\a.scx"), a file.
QUrl ShellTargetUrl(const std::string& target);

} // namespace tessary
