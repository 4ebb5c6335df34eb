#include "app/main_window.h"
#include "app/map_window.h"
#include "app_fakes.h"
#include "kit/temp_dir.h"
#include "platform/archive_control_process.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace tessary {
namespace {

// For the record only; Windows has no /proc, so the figure reads 0 there.
long ResidentKiB() {
#ifdef _WIN32
    return 0;
#else
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

// Every real map open at once, saved, closed, and again: each round must work the same, and
// the resident memory after each round is printed for the record.
TEST(LoadTest, AllRealMapsOpenSaveAndCloseRepeatedly) {
    const auto maps = test::RealMaps();
    if (maps.empty()) {
        GTEST_SKIP() << "no real maps here";
    }
    test::TempDir dir;
    std::vector<std::string> copies;
    for (const auto& map : maps) {
        copies.push_back(dir.file(std::filesystem::path(map).filename().string()));
        std::filesystem::copy_file(map, copies.back());
        // The shared maps are read-only; a copy to be saved must not be.
        std::filesystem::permissions(copies.back(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    test::TestServices t;
    ProcessArchiveControl mpq(ProcessArchiveControl::ArchiveHelperPath(TESSARY_BIN_DIR));
    AppServices real{t.fs,    mpq,     t.environment, t.fileDialog, t.messages, nullptr,
                     nullptr, nullptr, nullptr,       nullptr,      nullptr};
    MainWindow window(real);
    std::vector<long> resident;
    for (int round = 0; round < 4; ++round) {
        window.OpenFiles(copies);
        ASSERT_EQ(window.Maps().size(), copies.size()) << "round " << round;
        for (MapWindow* map : window.Maps()) {
            EXPECT_TRUE(map->SaveMap()) << map->Caption();
        }
        window.Area()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(window.Maps().empty());
        resident.push_back(ResidentKiB());
    }
    EXPECT_TRUE(t.messages.shown.empty());
    std::string figures;
    for (long kib : resident) {
        figures += std::to_string(kib) + " KiB ";
    }
    RecordProperty("resident_after_each_round", figures);
    std::cout << "resident memory after each round: " << figures << "\n";
}

} // namespace
} // namespace tessary
