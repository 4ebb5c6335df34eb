#pragma once

#include "app/message_boxes.h"
#include "app/shell.h"

#include <string>
#include <vector>

namespace tessary::test {

// Records what the shell would have opened.
class RecordingShell : public Shell {
public:
    void Open(QWidget* owner, const std::string& target) override {
        owners.push_back(owner);
        opened.push_back(target);
    }
    std::vector<QWidget*> owners;
    std::vector<std::string> opened;
};

// Records the message boxes that would have been shown.
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QWidget* parent;
        std::string text;
        MessageIcon icon;
    };
    void Show(QWidget* parent, const std::string& text, MessageIcon icon) override {
        shown.push_back({parent, text, icon});
    }
    std::vector<Shown> shown;
};

} // namespace tessary::test
