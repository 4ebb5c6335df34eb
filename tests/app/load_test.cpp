#include "app/main_window.h"
#include "app/map_window.h"
#include "app_fakes.h"
#include "kit/real_maps_required.h"
#include "kit/temp_dir.h"
#include "platform/process/archive_control_process.h"
#include "window_contents.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: psapi.h needs its types.
#include <psapi.h>
#else
#include <unistd.h>
#endif

namespace tessary {
namespace {

long ResidentKiB() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters)) {
        return 0;
    }
    return static_cast<long>(counters.WorkingSetSize / 1024);
#else
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
#endif
}

// Every real map open at once, saved, closed, and again: each round must work the same, and
// the memory must come back. The first rounds fill the allocator's and the libraries' caches;
// from then on a round that kept even a quarter of its maps' chunk bytes would show.
TEST(LoadTest, AllRealMapsOpenSaveAndCloseRepeatedly) {
    const auto maps = test::RealMaps();
    TESSARY_NEEDS_REAL_MAPS(!maps.empty());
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
    std::size_t chunkBytes = 0;
    for (int round = 0; round < 4; ++round) {
        window.OpenFiles(copies);
        ASSERT_EQ(test::OpenMaps(window).size(), copies.size()) << "round " << round;
        chunkBytes = 0;
        for (MapWindow* map : test::OpenMaps(window)) {
            EXPECT_TRUE(map->SaveMap()) << map->Caption();
            chunkBytes += map->Document().ReadLength();
        }
        test::Workspace(window)->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(test::OpenMaps(window).empty());
        resident.push_back(ResidentKiB());
    }
    EXPECT_TRUE(t.messages.shown.empty());
    std::string figures;
    for (long kib : resident) {
        figures += std::to_string(kib) + " KiB ";
    }
    RecordProperty("resident_after_each_round", figures);
    std::cout << "resident memory after each round: " << figures << "(chunk bytes a round "
              << chunkBytes / 1024 << " KiB)\n";
    const long warmed = resident[1];
    const long growth = resident.back() - warmed;
    EXPECT_LT(growth, static_cast<long>(chunkBytes / 1024 / 4))
        << "the last two rounds kept memory: " << figures;
}

} // namespace
} // namespace tessary
