#pragma once

#include "app/message_boxes.h"
#include "app/shell.h"

namespace tessary {

// A shell that tells the user when no program opened the file or address, so that a desktop
// without a program for rich text, a browser or a mail program is no silent click.
class ReportingShell : public Shell {
public:
    ReportingShell(Shell& shell, MessageBoxes& messages) : shell_(shell), messages_(messages) {}
    bool Open(QWidget* owner, const std::string& target) override;

private:
    Shell& shell_;
    MessageBoxes& messages_;
};

} // namespace tessary
