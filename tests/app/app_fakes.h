#pragma once

#include "app/app_services.h"
#include "platform/posix_file_system.h"
#include "support/fake_archive_control.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tessary::test {

// A file dialog whose answers are scripted: each showing takes the next answer (a path, or
// nullopt for Cancel) and records the flags and filter it was shown with.
class ScriptedFileDialog : public FileDialog {
public:
    std::deque<std::optional<std::string>> answers;
    struct Showing {
        bool save;
        std::string fileName;
        std::string filter;
        std::uint32_t flags;
    };
    std::vector<Showing> shown;

    bool ShowOpen(QWidget*) override { return Answer(false); }
    bool ShowSave(QWidget*) override { return Answer(true); }

private:
    bool Answer(bool save) {
        shown.push_back({save, FileName, Filter, Flags});
        if (answers.empty() || !answers.front()) {
            if (!answers.empty()) {
                answers.pop_front();
            }
            return false;
        }
        FileName = *answers.front();
        answers.pop_front();
        return true;
    }
};

class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Message {
        std::string text;
        MessageIcon icon;
    };
    std::vector<Message> shown;
    void Show(QWidget*, const std::string& text, MessageIcon icon) override {
        shown.push_back({text, icon});
    }
};

class FakeEnvironment : public ProcessEnvironment {
public:
    std::string applicationFolder = "/opt/tessary";
    std::string workingFolder = "/home/user";
    std::vector<std::string> changes;
    std::string ApplicationFolder() const override { return applicationFolder; }
    std::string WorkingFolder() const override { return workingFolder; }
    bool ChangeFolder(const std::string& folder) override {
        changes.push_back(folder);
        workingFolder = folder;
        return true;
    }
    void ChangeDrive(char) override {}
};

// The services of a main window under test, with counters for the settings hooks.
struct TestServices {
    PosixFileSystem fs;
    FakeArchiveControl mpq;
    FakeEnvironment environment;
    ScriptedFileDialog cd;
    RecordingMessageBoxes messages;
    int applied = 0;
    int saved = 0;
    std::vector<std::string> editorStarts;
    AppServices services{fs,
                         mpq,
                         environment,
                         cd,
                         messages,
                         [this] { ++applied; },
                         [this] { ++saved; },
                         [this](const std::string& file) {
                             editorStarts.push_back(file);
                             return Status::Ok();
                         },
                         nullptr,
                         nullptr,
                         nullptr};
};

} // namespace tessary::test
