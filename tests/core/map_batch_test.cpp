// The folder walk and the batch runner that `check`, `info` and the folder check window share.

#include "interfaces/path_text.h"
#include "map_batch/batch_progress.h"
#include "map_batch/batch_runner.h"
#include "map_batch/map_walk.h"
#include "map_check/check_tally.h"

#include <cstdint>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace tessary {
namespace {

using namespace std::chrono_literals;

// Folders held in memory: each path lists its entries; a folder missing from the map cannot be
// listed. Only what a walk asks for is answered.
class FolderTree : public FileSystem {
public:
    std::map<std::string, std::vector<FolderEntry>> folders;
    std::set<std::string> vanished; // listed as folders, gone when looked into
    // Mutable because ReadFolder is const. The order test reads it afterwards to see which folders
    // the walk asked for.
    mutable std::vector<std::string> listed;

    // Whatever is not known as a folder counts as a file, so even "missing.chk" exists as far as
    // this tree can tell.
    bool FileExists(const std::string& path) const override { return !IsFolder(path); }
    bool IsFolder(const std::string& path) const override {
        return folders.count(path) != 0 || vanished.count(path) != 0;
    }
    // The request is noted before the lookup, so a failed listing is recorded too. A name without
    // an entry in `folders` fails, and that text ends up in the walk's failure message.
    Status ReadFolder(const std::string& folder, std::vector<FolderEntry>& entries) const override {
        listed.push_back(folder);
        const auto found = folders.find(folder);
        if (found == folders.end()) {
            return Status::Fail("No such file or directory");
        }
        entries = found->second;
        return Status::Ok();
    }
    std::vector<std::string> ListFolder(const std::string&) const override { return {}; }
    Status OpenForReading(const std::string&, std::unique_ptr<ReadableFile>&) override {
        return Unused();
    }
    Status CreateNew(const std::string&, std::unique_ptr<WritableFile>&) override {
        return Unused();
    }
    Status Rename(const std::string&, const std::string&) override { return Unused(); }
    Status Remove(const std::string&) override { return Unused(); }
    Status SyncFolder(const std::string&) override { return Unused(); }
    Status SyncFile(const std::string&) override { return Unused(); }
    std::string ResolveLinks(const std::string& path) const override { return path; }
    Status CopyPermissions(const std::string&, const std::string&) override { return Unused(); }
    Status ModificationTime(const std::string&, std::int64_t&) const override { return Unused(); }
    bool SameFile(const std::string&, const std::string&) const override { return false; }

private:
    // A walk that began to use one of these operations would get a failure with this text, not a
    // silent success.
    static Status Unused() { return Status::Fail("not part of a walk"); }
};

using Kind = FolderEntry::Kind;

// A path written with "/" in the separator of the system, as the walk joins them.
std::string P(std::string path) {
    for (char& c : path) {
        c = c == '/' ? kPathSeparator : c;
    }
    return path;
}

// A map with a failure gets a leading "!", so one list of strings can check the order and the
// failures together.
std::vector<std::string> Paths(const std::vector<FoundMap>& maps) {
    std::vector<std::string> paths;
    for (const FoundMap& map : maps) {
        paths.push_back(map.failure.empty() ? map.path : "!" + map.path);
    }
    return paths;
}

// Names sort without regard to case, so "A.SCM" comes before "a.scx". A folder is walked at its
// own place in that order, even when its name ends like a scenario's. "notes.txt" is left out, and
// the empty folder adds nothing.
TEST(MapWalkTest, FoldersGiveTheirScenariosInNameOrderAndFilesStayAsGiven) {
    FolderTree tree;
    // Listed out of order, as a file system may list them.
    tree.folders[P("maps")] = {{"b.scx", Kind::File, 20},           {"sub", Kind::Folder, 0},
                               {"A.SCM", Kind::File, 10},           {"notes.txt", Kind::File, 3},
                               {"linked", Kind::FolderLink, 0},     {"c.chk", Kind::File, 30},
                               {"\xff odd\x01.scx", Kind::File, 1}, {"empty", Kind::Folder, 0},
                               {"a.scx", Kind::Folder, 0}};
    tree.folders[P("maps/sub")] = {{"z.scm", Kind::File, 5}, {"deeper", Kind::Folder, 0}};
    tree.folders[P("maps/sub/deeper")] = {{"y.chk", Kind::File, 6}};
    tree.folders[P("maps/empty")] = {};
    tree.folders[P("maps/a.scx")] = {{"inside.scx", Kind::File, 7}};
    tree.folders[P("maps/linked")] = {{"never.scx", Kind::File, 1}};

    // Results follow the order of the arguments. "maps/sub/deeper" also lies inside "maps", so
    // y.chk comes out twice: duplicates are not merged.
    const std::vector<FoundMap> maps =
        FindMaps(tree, {"last.scx", P("maps"), "missing.chk", P("maps/sub/deeper")});
    EXPECT_EQ(Paths(maps),
              (std::vector<std::string>{
                  "last.scx", P("maps/A.SCM"), P("maps/a.scx/inside.scx"), P("maps/b.scx"),
                  P("maps/c.chk"), P("maps/sub/deeper/y.chk"), P("maps/sub/z.scm"),
                  P("maps/\xff odd\x01.scx"), "missing.chk", P("maps/sub/deeper/y.chk")}));
    // The size comes from the folder's listing, 10 for "A.SCM". A file named directly has no
    // listing, so its size stays 0.
    EXPECT_EQ(maps[1].size, 10u);
    EXPECT_EQ(maps[0].size, 0u);
    // The link to a folder is never looked into.
    for (const std::string& folder : tree.listed) {
        EXPECT_EQ(folder.find("linked"), std::string::npos);
    }
}

// The parent lists "gone" as a folder, but the tree has no entry for it, so reading it fails. The
// failure takes the folder's sorted place and the walk still reaches "z.scx".
TEST(MapWalkTest, AFolderThatCannotBeListedStandsAtItsPlaceWithTheReason) {
    FolderTree tree;
    tree.folders[P("maps")] = {
        {"a.scx", Kind::File, 1}, {"gone", Kind::Folder, 0}, {"z.scx", Kind::File, 1}};
    const std::vector<FoundMap> maps = FindMaps(tree, {P("maps")});
    EXPECT_EQ(Paths(maps),
              (std::vector<std::string>{P("maps/a.scx"), "!" + P("maps/gone"), P("maps/z.scx")}));
    EXPECT_EQ(maps[1].failure, "Could not look into the folder \"" + P("maps/gone") +
                                   "\": No such file or directory");
}

TEST(MapWalkTest, AStoppedWalkEndsEarly) {
    FolderTree tree;
    tree.folders[P("maps")] = {{"a.scx", Kind::File, 1}};
    // The flag is set before the walk begins, so even "b.scx", which needs no listing, is not
    // returned.
    std::atomic<bool> stop{true};
    EXPECT_TRUE(FindMaps(tree, {P("maps"), "b.scx"}, &stop).empty());
}

TEST(MapWalkTest, ScenarioNamesByTheirEnding) {
    for (const char* name : {"a.scm", "a.SCX", "b.ChK", ".scx", "x.y.scm"}) {
        EXPECT_TRUE(IsScenarioName(name)) << name;
    }
    // "scx" lacks the dot, and "a.scx.bak" has its ending in the wrong place.
    for (const char* name : {"a.scxx", "a.sc", "scx", "a.scx.bak", "a.mpq", ""}) {
        EXPECT_FALSE(IsScenarioName(name)) << name;
    }
}

// Waits until the item is settled, however long it takes: true when it ran, false when it
// never did.
bool WaitFor(BatchRunner& runner, std::size_t item) {
    BatchRunner::Outcome outcome = BatchRunner::Outcome::NotYet;
    while (outcome == BatchRunner::Outcome::NotYet) {
        outcome = runner.WaitFor(item, std::chrono::hours(1));
    }
    return outcome == BatchRunner::Outcome::Done;
}

TEST(BatchRunnerTest, EveryItemRunsOnceAndOrderedWaitingSeesEachInTurn) {
    for (const std::size_t jobs : {1u, 3u, 16u}) {
        SCOPED_TRACE(jobs);
        constexpr std::size_t kItems = 200;
        std::vector<std::atomic<int>> runs(kItems);
        std::vector<std::size_t> results(kItems, 0);
        std::atomic<std::size_t> highestWorker{0};
        BatchRunner runner(
            kItems, jobs,
            [&](std::size_t item, std::size_t worker) {
                // Later items finish sooner, so the order of finishing is not the order asked.
                std::this_thread::sleep_for(std::chrono::microseconds((kItems - item) % 7 * 50));
                ++runs[item];
                results[item] = item * 2;
                std::size_t seen = highestWorker.load();
                while (worker > seen && !highestWorker.compare_exchange_weak(seen, worker)) {
                }
            },
            4);
        EXPECT_EQ(runner.Jobs(), jobs);
        for (std::size_t item = 0; item < kItems; ++item) {
            ASSERT_TRUE(WaitFor(runner, item));
            EXPECT_EQ(results[item], item * 2);
            runner.Release(item + 1);
        }
        runner.Wait();
        EXPECT_TRUE(runner.Finished());
        EXPECT_EQ(runner.DoneCount(), kItems);
        for (const auto& count : runs) {
            EXPECT_EQ(count.load(), 1);
        }
        EXPECT_LT(highestWorker.load(), jobs);
    }
}

TEST(BatchRunnerTest, TheLookAheadHoldsLaterItemsBackUntilEarlierOnesAreReleased) {
    std::atomic<std::size_t> highestStarted{0};
    BatchRunner runner(
        100, 8,
        [&](std::size_t item, std::size_t) {
            // One step, or a thread with a lower item could overwrite a higher one just stored.
            std::size_t seen = highestStarted.load();
            while (seen < item && !highestStarted.compare_exchange_weak(seen, item)) {
            }
        },
        5);
    runner.WaitUntilIdle();
    EXPECT_EQ(highestStarted.load(), 4u); // nothing released: items 0 to 4 only
    EXPECT_EQ(runner.DoneCount(), 5u);
    runner.Release(10);
    runner.WaitUntilIdle();
    EXPECT_EQ(highestStarted.load(), 14u);
    EXPECT_EQ(runner.DoneCount(), 15u);
}

TEST(BatchRunnerTest, CancelStopsWhatHasNotStartedAndLetsTheRunningFinish) {
    std::atomic<bool> release{false};
    std::atomic<int> started{0};
    BatchRunner runner(1000, 2, [&](std::size_t, std::size_t) {
        ++started;
        while (!release) {
            std::this_thread::sleep_for(1ms);
        }
    });
    while (started < 2) {
        std::this_thread::sleep_for(1ms);
    }
    runner.Cancel();
    EXPECT_FALSE(runner.Finished()); // two tasks still run
    release = true;
    runner.Wait();
    EXPECT_EQ(started.load(), 2);
    EXPECT_EQ(runner.DoneCount(), 2u);
    EXPECT_TRUE(WaitFor(runner, 0));
    EXPECT_FALSE(WaitFor(runner, 999));
    EXPECT_FALSE(WaitFor(runner, 999));
}

TEST(BatchRunnerTest, AThrowingTaskThrowsForItsItemOnlyAndTheBatchGoesOn) {
    BatchRunner runner(5, 2, [](std::size_t item, std::size_t) {
        if (item == 2) {
            throw std::runtime_error("item 2 failed");
        }
    });
    EXPECT_TRUE(WaitFor(runner, 1));
    EXPECT_THROW(WaitFor(runner, 2), std::runtime_error);
    EXPECT_TRUE(WaitFor(runner, 4));
}

// Thread starters that give the first `given` threads and then fail as a system at its process
// limit does.
BatchRunner::ThreadStarter GivingThreads(std::size_t given) {
    auto left = std::make_shared<std::size_t>(given);
    return [left](std::function<void()> body) {
        if (*left == 0) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        --*left;
        return std::thread(std::move(body));
    };
}

// No thread to be had: the batch runs all the same, with the threads it got or, with none, on
// the thread that waits for the results, item by item, as worker 0.
TEST(BatchRunnerTest, WithoutThreadsTheItemsRunWhereTheyAreAwaited) {
    for (const std::size_t given : {0u, 1u, 2u}) {
        SCOPED_TRACE(given);
        constexpr std::size_t kItems = 20;
        std::vector<int> runs(kItems, 0);
        std::mutex lock;
        std::set<std::thread::id> ranOn;
        BatchRunner runner(
            kItems, 4,
            [&](std::size_t item, std::size_t worker) {
                const std::lock_guard<std::mutex> held(lock);
                ++runs[item];
                ranOn.insert(std::this_thread::get_id());
                EXPECT_LT(worker, std::max<std::size_t>(given, 1));
                if (item == 3) {
                    throw std::runtime_error("item 3 failed");
                }
            },
            0, GivingThreads(given));
        EXPECT_EQ(runner.Jobs(), given);
        for (std::size_t item = 0; item < kItems; ++item) {
            if (item == 3) {
                EXPECT_THROW(WaitFor(runner, item), std::runtime_error);
            } else if (item % 2 == 0) {
                EXPECT_TRUE(WaitFor(runner, item));
            } else {
                EXPECT_EQ(runner.WaitFor(item, 1ms), BatchRunner::Outcome::Done);
            }
        }
        runner.Wait();
        EXPECT_EQ(runs, std::vector<int>(kItems, 1));
        EXPECT_EQ(ranOn.count(std::this_thread::get_id()), given == 0 ? 1u : 0u);
    }
    // A caller that polls runs them one at a time.
    int ran = 0;
    BatchRunner polled(
        3, 2, [&](std::size_t, std::size_t) { ++ran; }, 0, GivingThreads(0));
    while (polled.RunOneHere()) {
    }
    EXPECT_EQ(ran, 3);
    EXPECT_TRUE(polled.Finished());
}

TEST(BatchRunnerTest, NoItemsStartNoThreads) {
    BatchRunner runner(0, 8, [](std::size_t, std::size_t) { FAIL(); });
    // The job count drops from the 8 asked for to 0, and an empty batch is finished from the
    // start.
    EXPECT_EQ(runner.Jobs(), 0u);
    EXPECT_TRUE(runner.Finished());
    runner.Wait();
    EXPECT_GE(DefaultJobCount(), 1u);
}

// The expected count is (limit - kept) / per, rounded down, but no more than the jobs asked for
// and no less than 1. One descriptor short of enough for 1024 jobs therefore gives 1023. A limit
// below `kept` must not be subtracted as it is, since the unsigned result would wrap to a huge
// number.
TEST(BatchRunnerTest, AsManyJobsRunAsTheirDescriptorsAllow) {
    constexpr std::uint64_t kNoLimit = std::numeric_limits<std::uint64_t>::max();
    const std::size_t per = kOpenFilesPerJob, kept = kOpenFilesKept;
    struct Case {
        std::size_t jobs;
        std::uint64_t limit;
        std::size_t runs;
    };
    const Case cases[] = {
        {1024, kNoLimit, 1024},
        {1024, 1024, (1024 - kept) / per}, // the usual soft limit
        {1024, kept + 1024 * per, 1024},   // just enough
        {1024, kept + 1024 * per - 1, 1023},
        {16, 1024, 16},
        {4, kept + 3 * per, 3},
        {4, kept, 1}, // one job always runs, as one map at a time did
        {4, 0, 1},
        {1, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JobsWithinOpenFiles(c.jobs, c.limit), c.runs) << c.jobs << " in " << c.limit;
    }
}

TEST(BatchProgressTest, TheLineSaysDoneOfTotalTheRateAndTheTimeLeft) {
    struct Case {
        std::size_t done, total;
        double seconds;
        const char* text;
    };
    // 520 maps in 2 s make 260 maps/s, so the other 520 need 2 s. 3 maps in 2 s make 1.5 maps/s,
    // and the 7 left need 4.67 s, shown as 5. With nothing done or no time passed there is no
    // rate, and a finished batch has no time left to show.
    const Case cases[] = {
        {0, 1040, 0.5, "0 of 1040 maps"},
        {1, 1, 0.0, "1 of 1 map"},
        {520, 1040, 2.0, "520 of 1040 maps, 260 maps/s, 2 s left"},
        {3, 10, 2.0, "3 of 10 maps, 1.5 maps/s, 5 s left"},
        {1, 200, 1.0, "1 of 200 maps, 1.0 maps/s, 3 min 19 s left"},
        {1040, 1040, 4.0, "1040 of 1040 maps, 260 maps/s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BatchProgressText(c.done, c.total, c.seconds), c.text);
    }
    // 3725 s is 1 h 2 min 5 s: the seconds are dropped and the minutes get two digits. A fraction
    // of a second shows as 1 s, not 0.
    EXPECT_EQ(DurationForPeople(3725), "1 h 02 min");
    EXPECT_EQ(DurationForPeople(0.2), "1 s");
}

// The summary of a check counts every map under its own verdict: protected maps that do not
// fit were once counted nowhere ("0 need the repair").
TEST(CheckTally, EveryVerdictIsCountedInSingularOrPlural) {
    const auto map = [](bool read, bool scenario, bool dim, bool isom, bool isomFits,
                        bool mtxmFits) {
        CheckedMap checked;
        checked.read = read;
        checked.scenario = scenario;
        checked.fit.hasDim = dim;
        checked.fit.isom = {isom, isomFits ? 10u : 5u, 10};
        checked.fit.mtxm = {true, mtxmFits ? 20u : 7u, 20};
        return checked;
    };
    const CheckedMap fits = map(true, true, true, true, true, true);
    const CheckedMap resized = map(true, true, true, true, false, true);
    const CheckedMap guarded = map(true, true, true, true, false, false);
    const CheckedMap noIsom = map(true, true, true, false, false, true);
    const CheckedMap unread = map(false, true, false, false, false, false);
    const CheckedMap noScenario = map(true, false, false, false, false, false);
    struct Case {
        std::vector<CheckedMap> maps;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{fits}, "1 fits"},
        {{fits, fits, resized}, "2 fit, 1 needs the repair"},
        {{guarded, guarded, resized, resized},
         "2 need the repair, 2 do not fit and cannot be mended (protected or damaged)"},
        {{guarded, noIsom, unread, noScenario},
         "1 does not fit and cannot be mended (protected or damaged), 1 has no ISOM section, 1 "
         "could not be read, 1 is not a StarCraft scenario"},
        {{noIsom, noIsom, unread, unread, noScenario, noScenario},
         "2 have no ISOM section, 2 could not be read, 2 are not StarCraft scenarios"},
    };
    for (const Case& c : cases) {
        CheckTally tally;
        for (const CheckedMap& checked : c.maps) {
            tally.Add(checked);
        }
        EXPECT_EQ(TallyText(tally), c.text);
    }
}

} // namespace
} // namespace tessary
