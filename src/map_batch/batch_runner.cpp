#include "map_batch/batch_runner.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tessary {

std::size_t DefaultJobCount() {
    return std::max<std::size_t>(1, std::thread::hardware_concurrency());
}

std::size_t JobsWithinOpenFiles(std::size_t jobs, std::uint64_t openFileLimit) {
    const std::uint64_t room = openFileLimit > kOpenFilesKept ? openFileLimit - kOpenFilesKept : 0;
    const std::uint64_t fit = std::max<std::uint64_t>(1, room / kOpenFilesPerJob);
    return fit < jobs ? static_cast<std::size_t>(fit) : jobs;
}

BatchRunner::BatchRunner(std::size_t items, std::size_t jobs, Task task, std::size_t lookAhead,
                         ThreadStarter start)
    : task_(std::move(task)), lookAhead_(lookAhead), states_(items, State::Waiting),
      failures_(items) {
    if (!start) {
        start = [](std::function<void()> body) { return std::thread(std::move(body)); };
    }
    const std::size_t threads = std::min(std::max<std::size_t>(jobs, 1), items);
    threads_.reserve(threads);
    for (std::size_t worker = 0; worker < threads; ++worker) {
        try {
            threads_.push_back(start([this, worker] { Work(worker); }));
        } catch (const std::system_error&) {
            // The system gives no more threads: the batch goes on with those it gave, or on
            // the threads that wait for it when it gave none.
            onCallers_ = threads_.empty();
            break;
        }
    }
}

BatchRunner::~BatchRunner() {
    Cancel();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void BatchRunner::Work(std::size_t worker) {
    std::unique_lock<std::mutex> held(lock_);
    for (;;) {
        changed_.wait(held, [this] { return !HeldBackLocked(); });
        if (!RunNextLocked(held, worker)) {
            return;
        }
    }
}

bool BatchRunner::RunNextLocked(std::unique_lock<std::mutex>& held, std::size_t worker) {
    if (cancelled_ || next_ >= states_.size()) {
        return false;
    }
    const std::size_t item = next_++;
    states_[item] = State::Running;
    ++running_;
    held.unlock();
    std::exception_ptr failure;
    try {
        task_(item, worker);
    } catch (...) {
        failure = std::current_exception();
    }
    held.lock();
    failures_[item] = failure;
    states_[item] = State::Done;
    ++done_;
    --running_;
    changed_.notify_all();
    return true;
}

void BatchRunner::RunHereUntilLocked(std::unique_lock<std::mutex>& held, std::size_t item) {
    while (onCallers_ && !SettledLocked(item) && RunNextLocked(held, 0)) {
    }
}

bool BatchRunner::RunOneHere() {
    std::unique_lock<std::mutex> held(lock_);
    return onCallers_ && RunNextLocked(held, 0);
}

bool BatchRunner::HeldBackLocked() const {
    return !cancelled_ && next_ < states_.size() && lookAhead_ != 0 &&
           next_ >= released_ + lookAhead_;
}

bool BatchRunner::SettledLocked(std::size_t item) const {
    return states_[item] == State::Done || states_[item] == State::Skipped ||
           (cancelled_ && states_[item] == State::Waiting);
}

BatchRunner::Outcome BatchRunner::TakeLocked(std::size_t item) {
    if (states_[item] != State::Done) {
        states_[item] = State::Skipped;
        return Outcome::NeverRan;
    }
    if (std::exception_ptr failure = std::exchange(failures_[item], nullptr)) {
        std::rethrow_exception(failure);
    }
    return Outcome::Done;
}

BatchRunner::Outcome BatchRunner::WaitFor(std::size_t item, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> held(lock_);
    RunHereUntilLocked(held, item);
    if (!changed_.wait_for(held, timeout, [this, item] { return SettledLocked(item); })) {
        return Outcome::NotYet;
    }
    return TakeLocked(item);
}

void BatchRunner::Release(std::size_t end) {
    {
        const std::lock_guard<std::mutex> held(lock_);
        released_ = std::max(released_, end);
    }
    changed_.notify_all();
}

void BatchRunner::Cancel() {
    {
        const std::lock_guard<std::mutex> held(lock_);
        cancelled_ = true;
    }
    changed_.notify_all();
}

std::size_t BatchRunner::DoneCount() const {
    const std::lock_guard<std::mutex> held(lock_);
    return done_;
}

bool BatchRunner::FinishedLocked() const {
    return done_ == states_.size() || (cancelled_ && running_ == 0);
}

bool BatchRunner::Finished() const {
    const std::lock_guard<std::mutex> held(lock_);
    return FinishedLocked();
}

void BatchRunner::Wait() {
    std::unique_lock<std::mutex> held(lock_);
    while (onCallers_ && RunNextLocked(held, 0)) {
    }
    changed_.wait(held, [this] { return FinishedLocked(); });
}

void BatchRunner::WaitUntilIdle() {
    std::unique_lock<std::mutex> held(lock_);
    changed_.wait(held, [this] {
        return running_ == 0 && (cancelled_ || next_ >= states_.size() || HeldBackLocked());
    });
}

} // namespace tessary
