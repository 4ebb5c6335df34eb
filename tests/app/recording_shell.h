#pragma once

#include "app/message_boxes.h"
#include "app/shell.h"

#include <string>
#include <vector>

namespace tessary::test {

// Records what the shell would have opened; `opens` says whether a program took it.
class RecordingShell : public Shell {
public:
    bool Open(QWidget* owner, const std::string& target) override {
        owners.push_back(owner);
        opened.push_back(target);
        return opens;
    }
    bool opens = true;
    std::vector<QWidget*> owners;
    std::vector<std::string> opened;
};

// Records the message boxes that would have been shown; a question takes the next of
// `answers`, No once they run out.
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QWidget* parent;
        std::string text;
        MessageIcon icon;
    };
    struct Asked {
        std::string text;
        std::string detail;
    };
    void Show(QWidget* parent, const std::string& text, MessageIcon icon) override {
        shown.push_back({parent, text, icon});
    }
    bool AskYesNo(QWidget*, const std::string& text, const std::string& detail) override {
        asked.push_back({text, detail});
        if (answers.empty()) {
            return false;
        }
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<Shown> shown;
    std::vector<Asked> asked;
    std::vector<bool> answers;
};

} // namespace tessary::test
