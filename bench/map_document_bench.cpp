// Opening and saving the largest real maps as the map window does (the map document over the
// real file system and the out-of-process archive control), beside the same archive work done
// by the archive library in this process. Every run works on a copy in a scratch folder, reset
// to the original before each save so that every save starts from the same archive. The saves
// fill the ISOM section, as a user's Save with the fill box ticked does: a save of the map as
// it is finds the file already holding it and writes nothing, which is not the work measured.
// The bare saves store the same filled chunk.

#include "bare_mpq.h"
#include "bench_support.h"
#include "interfaces/archive_control.h"
#include "map_document/map_document.h"
#include "platform/process/archive_control_process.h"
#include "platform/system_services.h"

#include <benchmark/benchmark.h>

namespace tessary::bench {
namespace {

struct Workbench {
    explicit Workbench(const std::string& map)
        : original(map), target(dir.file(BaseName(map))), control(HelperPath()) {
        CopyWritable(original, target);
    }
    void Reset() const { CopyWritable(original, target); }

    TempDir dir;
    std::string original;
    std::string target;
    SystemFileSystem fs;
    ProcessArchiveControl control;
};

// The boxes as a window opens with them (the map's own size), with the fill box ticked: the
// chunk keeps its length and changes its ISOM bytes, so the save compares it with the file and
// then writes the whole archive.
IsomEditParams FillBoxes(const MapDocument& doc) {
    IsomEditParams params;
    params.fill = true;
    params.newWidth = doc.OpenedSize().width;
    params.newHeight = doc.OpenedSize().height;
    return params;
}

// The chunk a save with FillBoxes writes, for the bare saves to store.
std::string FilledChunk(Workbench& w) {
    TempDir scratch;
    const std::string copy = scratch.file(BaseName(w.original));
    CopyWritable(w.original, copy);
    MapDocument doc(w.fs, w.control, copy);
    if (!doc.LoadMap() || !doc.SaveMap(FillBoxes(doc))) {
        return {};
    }
    return doc.Sects().JoinSects();
}

bool Failed(benchmark::State& state, const Status& status) {
    if (status) {
        return false;
    }
    state.SkipWithError(status.reason().c_str());
    return true;
}

void OpenTessary(benchmark::State& state, const std::string& map) {
    Workbench w(map);
    for (auto _ : state) {
        MapDocument doc(w.fs, w.control, w.target);
        if (Failed(state, doc.LoadMap())) {
            break;
        }
        benchmark::DoNotOptimize(&doc);
    }
}

void OpenBare(benchmark::State& state, const std::string& map) {
    Workbench w(map);
    for (auto _ : state) {
        std::string chunk = BareReadEntry(w.target, kScenarioEntry);
        benchmark::DoNotOptimize(chunk.data());
    }
}

void SaveTessary(benchmark::State& state, const std::string& map) {
    Workbench w(map);
    MapDocument doc(w.fs, w.control, w.target);
    if (Failed(state, doc.LoadMap())) {
        return;
    }
    const IsomEditParams params = FillBoxes(doc);
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        if (Failed(state, doc.SaveMap(params))) {
            break;
        }
        if (doc.LastEdit().unchanged) {
            state.SkipWithError("the save wrote nothing");
            break;
        }
    }
    if (BareReadEntry(w.target, kScenarioEntry) != doc.Sects().JoinSects()) {
        state.SkipWithError("the saved archive does not hold the chunk data");
    }
}

void SaveBare(benchmark::State& state, const std::string& map, bool sync) {
    Workbench w(map);
    const std::string chunk = FilledChunk(w);
    if (chunk.empty()) {
        state.SkipWithError("the map could not be filled");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        BareReplaceEntry(w.target, kScenarioEntry, chunk, sync);
    }
    if (BareReadEntry(w.target, kScenarioEntry) != chunk) {
        state.SkipWithError("the saved archive does not hold the chunk data");
    }
}

void OpenSaveTessary(benchmark::State& state, const std::string& map) {
    Workbench w(map);
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        MapDocument doc(w.fs, w.control, w.target);
        if (Failed(state, doc.LoadMap()) || Failed(state, doc.SaveMap(FillBoxes(doc)))) {
            break;
        }
        if (doc.LastEdit().unchanged) {
            state.SkipWithError("the save wrote nothing");
            break;
        }
    }
}

void OpenSaveBare(benchmark::State& state, const std::string& map) {
    Workbench w(map);
    const std::string filled = FilledChunk(w);
    if (filled.empty()) {
        state.SkipWithError("the map could not be filled");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        const std::string chunk = BareReadEntry(w.target, kScenarioEntry);
        benchmark::DoNotOptimize(chunk.data());
        BareReplaceEntry(w.target, kScenarioEntry, filled, false);
    }
}

// One run of the archive helper that does nothing but answer: the fixed price of each
// archive operation done out of process.
void HelperRoundTrip(benchmark::State& state) {
    ProcessArchiveControl control(HelperPath());
    for (auto _ : state) {
        if (const Status ready = control.ArchiveReady(); !ready) {
            state.SkipWithError(ready.reason().c_str());
            break;
        }
    }
}

template <typename... Args>
void Register(const std::string& name, void (*run)(benchmark::State&, Args...), Args... args) {
    benchmark::RegisterBenchmark(name.c_str(), run, args...)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

const bool registered = [] {
    for (const std::string& map : LargestMaps()) {
        const std::string name = BaseName(map);
        Register<const std::string&>("OpenTessary/" + name, OpenTessary, map);
        Register<const std::string&>("OpenBare/" + name, OpenBare, map);
        Register<const std::string&>("SaveTessary/" + name, SaveTessary, map);
        Register<const std::string&, bool>("SaveBare/" + name, SaveBare, map, false);
        Register<const std::string&, bool>("SaveBareSynced/" + name, SaveBare, map, true);
        Register<const std::string&>("OpenSaveTessary/" + name, OpenSaveTessary, map);
        Register<const std::string&>("OpenSaveBare/" + name, OpenSaveBare, map);
    }
    benchmark::RegisterBenchmark("HelperRoundTrip", HelperRoundTrip)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
} // namespace tessary::bench
