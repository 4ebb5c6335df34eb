#include "app/about_dialog.h"
#include "app/folder_check_window.h"
#include "app/main_window.h"
#include "app/map_window.h"
#include "app/options_dialog.h"
#include "app/preview_window.h"
#include "app/qt_message_boxes.h"
#include "app/resize_map_dialog.h"
#include "app/twips.h"
#include "forms/archive_readiness.h"
#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "map_document/map_messages.h"
#include "platform/process/archive_control_process.h"
#include "platform/system_services.h"

#include "app_fakes.h"
#include "cut_captions.h"
#include "recording_shell.h"
#include "support/fake_environment.h"
#include "support/wine.h"
#include "window_contents.h"

#include <QFontInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tessary {
namespace {

// The face the forms' font is expected to come out in: the test runs once for each sans-serif
// face the dependencies install, each run with the faces before it hidden from the font
// configuration. Windows has faces of its own.
QString ExpectedFace() {
#ifdef _WIN32
    return qEnvironmentVariable("TESSARY_CAPTION_FACE");
#else
    return qEnvironmentVariable("TESSARY_CAPTION_FACE", QStringLiteral("Liberation Sans"));
#endif
}

// A 16 x 8 map with its terrain, tiles and a unit, opened in the main window.
std::string SmallMap() {
    using test::Section;
    return Section("VER ", test::U16(205)) + test::DimSection(16, 8) +
           Section("ISOM", test::Numbered(9 * 8 * 9)) +
           Section("MTXM", test::Numbered(16 * 8 * 2)) +
           Section("UNIT", std::string(4, '\x01') + test::U16(500) + test::U16(100) + test::U16(1) +
                               std::string(26, '\0'));
}

// Settings that were never stored: the Options dialog shows its first-run choices.
class NoSettings : public Registry {
public:
    RegHandle OpenKey(RegRoot, const std::string&, std::uint32_t) override { return 0; }
    RegHandle CreateKey(RegRoot, const std::string&, std::uint32_t) override { return 0; }
    bool QueryValue(RegHandle, const std::string&, std::uint32_t& type, std::string*,
                    std::uint32_t& size) override {
        type = 0;
        size = 0;
        return false;
    }
    bool SetValue(RegHandle, const std::string&, std::uint32_t, const std::string&) override {
        return false;
    }
    void CloseKey(RegHandle) override {}
};

// Everything the windows are made of; each window case opens its window from it.
struct Desktop {
    test::TempDir dir;
    test::TestServices t;
    MainWindow main{t.services};
    std::string path = dir.file("map.chk");
    MapWindow* map = nullptr;
    test::RecordingShell shell;
    test::FakeEnvironment environment;
    SystemFileSystem fileSystem;
    NoSettings registry;
    std::vector<std::unique_ptr<QWidget>> owned;

    // The main window is on the screen first, as it is when any other window opens.
    Desktop() {
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        test::WriteFileBytes(path, SmallMap());
        map = main.OpenFile(path);
    }
    QWidget* Own(std::unique_ptr<QWidget> window) {
        owned.push_back(std::move(window));
        return owned.back().get();
    }
};

struct WindowCase {
    const char* name;
    std::function<QWidget*(Desktop&)> open;
};

const WindowCase kWindows[] = {
    {"main window", [](Desktop& d) { return &d.main; }},
    {"map window", [](Desktop& d) { return d.map; }},
    {"Options",
     [](Desktop& d) {
         return d.Own(std::make_unique<OptionsDialog>(d.t.fileDialog, d.registry, d.environment,
                                                      d.fileSystem, d.t.messages));
     }},
    {"About", [](Desktop& d) { return d.Own(std::make_unique<AboutDialog>(d.shell, nullptr)); }},
    {"Resize Map",
     [](Desktop& d) {
         return d.Own(std::make_unique<ResizeMapDialog>(d.map->Document().Sects(), MapSize{16, 8},
                                                        d.path, d.map->EditParams()));
     }},
    {"Check Maps in Folder",
     [](Desktop& d) {
         return d.Own(
             std::make_unique<FolderCheckWindow>(d.t.services, d.dir.path().string(), nullptr, 1));
     }},
    {"preview",
     [](Desktop& d) -> QWidget* {
         d.main.Preview();
         return PreviewOf(test::Workspace(d.main), d.map);
     }},
    {"message box",
     [](Desktop& d) {
         return d.Own(MakeMessageBox(
             nullptr,
             ArchiveNotReadyMessage(Status::Fail(ProcessArchiveControl::NotStartedReason(
                 "/opt/tessary/tessary-archive-helper", "No such file or directory"))),
             MessageIcon::Critical));
     }},
    {"question box",
     [](Desktop& d) {
         return d.Own(MakeYesNoBox(nullptr, ChangedOutsideQuestion(d.path), kChangedOutsideAdvice));
     }},
};

class WindowCaptions : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowCaptions, ShowTheirWholeTextInTheFormFace) {
    if (test::RunningUnderWine()) {
        GTEST_SKIP() << "a Wine prefix has none of the forms' faces";
    }
    const QString face = QFontInfo(FormFont()).family();
    if (!ExpectedFace().isEmpty()) {
        ASSERT_EQ(face, ExpectedFace()) << ExpectedFace().toStdString() << " is not installed";
    }
    Desktop desktop;
    ASSERT_NE(desktop.map, nullptr);
    QWidget* window = GetParam().open(desktop);
    ASSERT_NE(window, nullptr);
    window->window()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    QCoreApplication::processEvents();
    for (const std::string& cut : test::CutCaptionsOf(*window)) {
        ADD_FAILURE() << GetParam().name << ", " << face.toStdString() << ": " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowCaptions, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

} // namespace
} // namespace tessary
