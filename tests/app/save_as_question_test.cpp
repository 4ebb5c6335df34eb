#include "app/file_dialog.h"
#include "app/qt_file_dialog.h"
#include "app/scenario_file_dialog.h"
#include "kit/temp_dir.h"
#include "support/fake_environment.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace tessary {
namespace {

// Runs `step` on whatever modal window is up, every few milliseconds, until it returns false.
void WhileModal(std::function<bool(QWidget* modal)> step) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !step(modal)) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

struct Scripted {
    std::vector<bool> answers;
    QStringList asked;
    bool operator()(QWidget*, const QString& name) {
        asked << name;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

TEST(SaveAsQuestion, AnExistingFileIsReplacedOnlyAfterYes) {
    test::TempDir dir;
    test::WriteFileBytes(dir.file("old.scm"), "x");
    struct Case {
        bool save;
        bool ask;
        const char* file;
        std::vector<bool> answers;
        QStringList expectedAsked;
        bool expectedAccepted;
    };
    const Case cases[] = {
        {true, true, "old.scm", {false}, {"old.scm"}, false},
        {true, true, "old.scm", {true}, {"old.scm"}, true},
        {false, true, "old.scm", {}, {}, true}, // opening replaces nothing
        {true, false, "old.scm", {}, {}, true}, // the flags did not ask for the question
    };
    for (const Case& c : cases) {
        Scripted script{c.answers, {}};
        ScenarioFileDialog dialog(nullptr, c.ask, std::ref(script));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(c.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDirectory(QString::fromStdString(dir.path().string()));
        dialog.selectFile(QString::fromLatin1(c.file));
        dialog.show();
        dialog.accept();
        EXPECT_EQ(script.asked, c.expectedAsked);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.expectedAccepted);
        EXPECT_EQ(dialog.isVisible(), !c.expectedAccepted); // No goes back to the dialog
    }
}

TEST(SaveAsQuestion, TheQuestionNamesTheFileWithYesAndNo) {
    for (const auto button : {QMessageBox::No, QMessageBox::Yes}) {
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        WhileModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                return true;
            }
            text = box->text();
            buttons = box->standardButtons();
            defaultButton = box->standardButton(box->defaultButton());
            box->button(button)->click();
            return false;
        });
        EXPECT_EQ(AskToReplace(nullptr, "R&D map.scm"), button == QMessageBox::Yes);
        EXPECT_EQ(text, "R&D map.scm already exists. Do you want to replace it?");
        EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(defaultButton, QMessageBox::No);
    }
}

// The whole Save As dialog with the flags 0x1006: No keeps it open, Yes confirms the choice.
TEST(SaveAsQuestion, SaveDialogAsksAndNoReturnsToIt) {
    test::TempDir dir;
    const std::string existing = dir.file("old.scx");
    test::WriteFileBytes(existing, "x");
    test::FakeEnvironment environment;
    QtFileDialog fileDialog(environment);
    fileDialog.Flags = kOfnFlags;
    fileDialog.Filter = "Brood War Scenario (*.scx)|*.scx";
    fileDialog.FileName = existing;

    std::vector<std::string> seen;
    WhileModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.push_back("question");
            box->button(seen.size() < 3 ? QMessageBox::No : QMessageBox::Yes)->click();
        } else if (qobject_cast<QFileDialog*>(modal)) {
            seen.push_back("dialog");
            QMetaObject::invokeMethod(modal, "accept", Qt::QueuedConnection);
        }
        return seen.size() < 4;
    });
    ASSERT_TRUE(fileDialog.ShowSave(nullptr));
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog", "question", "dialog", "question"}));
    EXPECT_EQ(fileDialog.FileName, existing);
    EXPECT_EQ(test::ReadFileBytes(existing), "x");
}

} // namespace
} // namespace tessary
