#pragma once

#include "interfaces/archive_control.h"
#include "platform/process/child_process.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tessary {

// The archive control. Each operation runs in a helper process of its own that has touched no
// other archive, so a damaged or hostile archive can end only that process: a helper that
// crashes, hangs, cannot be started or reports a failure gives a failed Status here, never an
// exception. Every operation may be called from several threads at once; they then run side
// by side, each in its own process.
class EntryHandOver;
class HelperServer;

// How the control runs the helper's operations.
enum class HelperLaunch {
    // Through a helper server kept for the control's life, which forks a fresh process for each
    // operation (where the system can fork; elsewhere as OnePerRun).
    Server,
    // The helper program started afresh for each operation (any program that takes the helper's
    // command line, such as a stand-in in a test).
    OnePerRun,
};

class ProcessArchiveControl : public ArchiveControl {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{60000};

    explicit ProcessArchiveControl(std::string helperPath,
                                   std::chrono::milliseconds timeout = kDefaultTimeout,
                                   HelperLaunch launch = HelperLaunch::Server);
    ~ProcessArchiveControl() override;

    // The helper's path beside the program in `applicationFolder`.
    static std::string ArchiveHelperPath(const std::string& applicationFolder);

    // Ok when the helper starts and answers; every reason names the helper by its path.
    Status ArchiveReady() override;

    // One helper run; the bytes come through shared memory (see EntryHandOver), not through the
    // helper's standard output.
    Status ArchiveReadFileIfPresent(const std::string& archive, const std::string& entry, bool& has,
                                    std::string& bytes) override;
    // One helper run for all the entries (at most helper::kMaxLoadManyEntries at a time; more
    // take a run for each such group), their bytes through one hand-over.
    Status ArchiveReadFilesIfPresent(const std::string& archive,
                                     const std::vector<std::string>& entries, std::uint64_t largest,
                                     std::vector<ArchiveEntryRead>& read) override;
    // One helper run; the bytes go to it through shared memory, as an open's come back. The
    // archive is changed in place and a failure part way may leave it damaged, so callers work
    // on a copy and replace the original only after the helper has read the entry back.
    Status ArchiveStoreEntry(const std::string& archive, const std::string& entry,
                             std::string_view bytes) override;

    // The storage is read by the helper's storage-list and storage-load, each one run.
    Status ListGameStorage(const std::string& gameFolder, GameStorageListing& listing) override;
    Status LoadFromGameStorage(const std::string& gameFolder,
                               const std::vector<std::string>& references,
                               std::vector<std::optional<std::string>>& files) override;

    // The reason given when the helper at `helperPath` cannot be started, for the system's
    // reason `why`.
    static std::string NotStartedReason(const std::string& helperPath, const std::string& why);

private:
    Status Run(const std::vector<std::string>& arguments, std::string& output,
               NativeHandle passed = NoNativeHandle);
    ChildProcessResult RunHelper(const std::vector<std::string>& arguments,
                                 NativeHandle passed = NoNativeHandle);

    std::unique_ptr<EntryHandOver> TakeHandOver(std::string& error);
    void GiveBackHandOver(std::unique_ptr<EntryHandOver> handOver, std::size_t used);

    std::string helperPath_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<HelperServer> server_; // null when each operation starts the helper
    mutable std::mutex lock_;
    // Kept from one operation to the next: memory that is already there takes the next entry's
    // bytes several times faster than fresh pages. One for each operation that ran at the same
    // time.
    std::vector<std::unique_ptr<EntryHandOver>> spareHandOvers_;
};

} // namespace tessary
