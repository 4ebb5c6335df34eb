#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tessary {

// How many maps a batch works on at once when no count is given: one per core.
std::size_t DefaultJobCount();

// A job reading a map holds a few descriptors at once (the map, the helper's pipes and
// sockets, the hand-over memory), beside those the program keeps for itself.
inline constexpr std::size_t kOpenFilesPerJob = 8;
inline constexpr std::size_t kOpenFilesKept = 32;
// How many of `jobs` may run at once when the process may hold `openFileLimit` descriptors:
// fewer when they would run out, so that no map fails for want of one; at least one.
std::size_t JobsWithinOpenFiles(std::size_t jobs, std::uint64_t openFileLimit);

// Works through the items of a batch on several threads at once. Items start in index order,
// each on the first thread that is free; `task(item, worker)` runs once for every item, with
// `worker` (0 to jobs - 1) naming the thread, so that each thread can keep its own tools.
//
// A caller that takes results in order calls WaitFor and Release item by item; with a
// look-ahead, no item starts more than that many places after the first one not released, so
// the results waiting for an earlier slow one stay few. Cancel stops the items that have not
// started; the ones running finish.
//
// When the system gives no thread at all (a process limit reached), the items run one at a
// time on the threads that wait for them (WaitFor, Wait, RunOneHere), as worker 0.
class BatchRunner {
public:
    using Task = std::function<void(std::size_t item, std::size_t worker)>;
    // Starts a thread that runs `body`; throws std::system_error when the system gives none.
    using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

    // `jobs` threads (at least one, at most one per item, fewer when the system gives no more);
    // `lookAhead` 0 means no limit. `start` starts each thread (tests make it fail).
    BatchRunner(std::size_t items, std::size_t jobs, Task task, std::size_t lookAhead = 0,
                ThreadStarter start = {});
    // Cancels what has not started and waits for the tasks that are running.
    ~BatchRunner();
    BatchRunner(const BatchRunner&) = delete;
    BatchRunner& operator=(const BatchRunner&) = delete;

    std::size_t Jobs() const { return threads_.size(); }

    // Waits at most `timeout` for the item, so that the caller can show its progress meanwhile:
    // Done, NeverRan (the batch was cancelled first) or NotYet. A task that threw has its
    // exception thrown here, on the caller's thread.
    enum class Outcome { Done, NeverRan, NotYet };
    Outcome WaitFor(std::size_t item, std::chrono::milliseconds timeout);
    // The items before `end` need no room any more: the look-ahead counts from `end`.
    void Release(std::size_t end);

    // Without threads of its own: runs the next item that has not started on the caller's
    // thread, for a caller that polls rather than waits. False when nothing is left to run (or
    // the runner has threads, which run the items themselves).
    bool RunOneHere();

    void Cancel();
    std::size_t DoneCount() const;
    // True once every item is done or, after Cancel, every started task has ended.
    bool Finished() const;
    // Waits until Finished().
    void Wait();
    // Waits until no task runs and none can start: every item has started, or the batch is
    // cancelled, or the next item waits for room in the look-ahead. The batch has then done
    // all it can before the next Release.
    void WaitUntilIdle();

private:
    enum class State : std::uint8_t { Waiting, Running, Done, Skipped };

    void Work(std::size_t worker);
    // Runs the next item on this thread (the lock held on entry and on return); false when
    // none is to run.
    bool RunNextLocked(std::unique_lock<std::mutex>& held, std::size_t worker);
    // Without threads: runs items here until `item` is settled.
    void RunHereUntilLocked(std::unique_lock<std::mutex>& held, std::size_t item);
    bool FinishedLocked() const;
    // The next item may not start yet: it is beyond the look-ahead.
    bool HeldBackLocked() const;
    bool SettledLocked(std::size_t item) const;
    Outcome TakeLocked(std::size_t item);

    Task task_;
    std::size_t lookAhead_;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<State> states_;
    std::vector<std::exception_ptr> failures_;
    std::size_t next_ = 0;
    std::size_t released_ = 0;
    std::size_t done_ = 0;
    std::size_t running_ = 0;
    bool cancelled_ = false;
    std::vector<std::thread> threads_;
    bool onCallers_ = false; // no thread could be started
};

} // namespace tessary
