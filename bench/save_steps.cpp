// Where the time of an archive save goes: the steps of a save of the map document, each timed
// on its own, on copies of the maps given after the count of runs (by default the largest
// real maps). Prints one line per map and step with the
// median of the runs in milliseconds, beside the same archive work done in-process.

#include "bare_mpq.h"
#include "bench_support.h"
#include "file_io/safe_write.h"
#include "map_document/map_document.h"
#include "platform/process/archive_control_process.h"
#include "platform/process/entry_hand_over.h"
#include "platform/system_services.h"
#include "scenario/mpq_header.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tessary::bench {
namespace {

using Clock = std::chrono::steady_clock;

class StepTimer {
public:
    template <typename Work> void Time(const std::string& step, Work&& work) {
        const auto start = Clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        runs_[step].push_back(took.count());
        if (std::find(order_.begin(), order_.end(), step) == order_.end()) {
            order_.push_back(step);
        }
    }
    void Print(const std::string& map) {
        for (const std::string& step : order_) {
            std::vector<double>& times = runs_[step];
            std::sort(times.begin(), times.end());
            std::printf("%s\t%s\t%.3f\n", map.c_str(), step.c_str(), times[times.size() / 2]);
        }
    }

private:
    std::vector<std::string> order_;
    std::map<std::string, std::vector<double>> runs_;
};

void Check(const Status& status) {
    if (!status) {
        throw std::runtime_error(status.reason());
    }
}

// The steps of the archive branch of a save, in the order the map document takes them. The
// hand-over of the chunk is part of the helper's step; it is timed on its own as well, into
// memory kept from the run before, as the control keeps it after the open.
void TimeSave(StepTimer& timer, FileSystem& fs, ArchiveControl& control, EntryHandOver& handOver,
              const MapDocument& doc, const std::string& target) {
    std::string chunk;
    timer.Time("join sections", [&] { chunk = doc.Sects().JoinSects(); });
    const std::string work = NewTemporaryPath(target);
    timer.Time("clear leftovers", [&] { RemoveLeftoverTemporaries(fs, target); });
    timer.Time("find archive header", [&] { (void)FindMpqHeader(fs, target); });
    timer.Time("copy archive",
               [&] { Check(CopyFileContents(fs, target, work, Durability::Unflushed)); });
    timer.Time("hand the chunk over (kept shared memory)", [&] { Check(handOver.Give(chunk)); });
    timer.Time("helper: add entry, read it back, compare",
               [&] { Check(control.ArchiveStoreEntry(work, kScenarioEntry, chunk)); });
    timer.Time("fsync archive copy", [&] { Check(fs.SyncFile(work)); });
    timer.Time("rename, fsync folder", [&] { Check(CommitReplacement(fs, work, target)); });
}

int Run(int runs, const std::vector<std::string>& maps) {
    SystemFileSystem fs;
    ProcessArchiveControl control(HelperPath());
    std::string error;
    const std::unique_ptr<EntryHandOver> handOver = EntryHandOver::Create(error);
    if (!handOver) {
        throw std::runtime_error("No shared memory: " + error);
    }
    for (const std::string& map : maps) {
        TempDir dir;
        const std::string target = dir.file(BaseName(map));
        CopyWritable(map, target);
        MapDocument doc(fs, control, target);
        Check(doc.LoadMap());
        StepTimer timer;
        const std::string chunk = doc.Sects().JoinSects();
        for (int i = 0; i < runs; ++i) {
            CopyWritable(map, target);
            // Written whatever the file holds, as `tessary-cli save` writes: a save of the
            // unchanged document would find the file holding its bytes and write nothing.
            timer.Time("whole save (map document)", [&] { Check(doc.WriteSects(target)); });
            CopyWritable(map, target);
            TimeSave(timer, fs, control, *handOver, doc, target);
            CopyWritable(map, target);
            timer.Time("bare: copy, add, close, rename",
                       [&] { BareReplaceEntry(target, kScenarioEntry, chunk, false); });
            CopyWritable(map, target);
            timer.Time("helper: ping", [&] { (void)control.ArchiveReady(); });
        }
        timer.Print(BaseName(map));
    }
    return 0;
}

} // namespace
} // namespace tessary::bench

int main(int argc, char** argv) {
    try {
        std::vector<std::string> maps(argv + std::min(argc, 2), argv + argc);
        if (maps.empty()) {
            maps = tessary::bench::LargestMaps();
        }
        return tessary::bench::Run(argc > 1 ? std::atoi(argv[1]) : 15, maps);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
}
