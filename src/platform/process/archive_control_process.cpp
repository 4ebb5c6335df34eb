#include "platform/process/archive_control_process.h"

#include "archive_protocol/helper_protocol.h"
#include "interfaces/chunk_limit.h"
#include "interfaces/path_text.h"
#include "platform/process/child_process.h"
#include "platform/process/crash_text.h"
#include "platform/process/entry_hand_over.h"
#include "platform/process/helper_server.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>

namespace tessary {

namespace {

// A reason longer than this is not a sentence the helper wrote; it is cut there.
constexpr std::size_t kMaxReasonLength = 500;

std::string DurationText(std::chrono::milliseconds time) {
    const auto ms = time.count();
    if (ms % 1000 == 0) {
        const auto seconds = ms / 1000;
        return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return std::to_string(ms) + (ms == 1 ? " millisecond" : " milliseconds");
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    if (line.size() > kMaxReasonLength) {
        line.resize(kMaxReasonLength);
    }
    return line;
}

bool ParseNumber(std::string_view text, int base, std::uint32_t& value) {
    const auto end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && stop == end;
}

// The archive library reads a leading "map:", "file://", "flat-file:" and the like as the way to
// open the file, so the relative name "map:ok.scx" would mean "ok.scx". An absolute path (or
// one starting with ".") never starts with such a prefix, so a name always means that file.
std::string PlainFileName(const std::string& path) {
    const std::filesystem::path given(path);
    if (path.empty() || given.is_absolute()) {
        return path;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    return ec ? JoinPath(".", path) : absolute.string();
}

// Memory kept for the next open only up to this size, so one huge entry does not stay held.
constexpr std::size_t kMaxKeptHandOver = std::size_t{64} * 1024 * 1024;

Status NotUnderstood() {
    return Status::Fail("The archive helper gave an answer that is not understood");
}

} // namespace

ProcessArchiveControl::ProcessArchiveControl(std::string helperPath,
                                             std::chrono::milliseconds timeout, HelperLaunch launch)
    : helperPath_(std::move(helperPath)), timeout_(timeout),
      server_(launch == HelperLaunch::Server ? std::make_unique<HelperServer>(helperPath_)
                                             : nullptr) {}

ProcessArchiveControl::~ProcessArchiveControl() = default;

std::string ProcessArchiveControl::ArchiveHelperPath(const std::string& applicationFolder) {
#ifdef _WIN32
    return JoinPath(applicationFolder, "tessary-archive-helper.exe");
#else
    return JoinPath(applicationFolder, "tessary-archive-helper");
#endif
}

std::string ProcessArchiveControl::NotStartedReason(const std::string& helperPath,
                                                    const std::string& why) {
    return "The archive helper " + helperPath + " cannot be started (" + why + ")";
}

ChildProcessResult ProcessArchiveControl::RunHelper(const std::vector<std::string>& arguments,
                                                    NativeHandle passed) {
    ChildProcessLimits limits;
    limits.timeout = timeout_;
    limits.maxOutputBytes = kMaxChunkBytes;
    return server_ ? server_->Run(arguments, limits, passed)
                   : RunChildProcess(helperPath_, arguments, limits, passed);
}

Status ProcessArchiveControl::Run(const std::vector<std::string>& arguments, std::string& output,
                                  NativeHandle passed) {
    using Outcome = ChildProcessResult::Outcome;
    ChildProcessResult run = RunHelper(arguments, passed);
    switch (run.outcome) {
    case Outcome::Exited:
        if (run.exitCode == helper::kExitOk) {
            output = std::move(run.standardOutput);
            return Status::Ok();
        }
        if (const std::string reason = FirstLine(run.standardError); !reason.empty()) {
            return Status::Fail(reason);
        }
        return Status::Fail("The archive helper failed (exit status " +
                            std::to_string(run.exitCode) + ")");
    case Outcome::Signalled:
        return Status::Fail("The archive helper crashed (" + CrashText(run.signal) +
                            "); the archive is probably damaged");
    case Outcome::TimedOut:
        return Status::Fail("The archive helper did not answer within " + DurationText(timeout_) +
                            "; the archive is probably damaged");
    case Outcome::OutputTooLarge:
        return Status::Fail(std::string("The archive's scenario data is larger than the ") +
                            kMaxChunkText + " a scenario can hold");
    case Outcome::NotStarted:
        return Status::Fail(NotStartedReason(helperPath_, run.error));
    case Outcome::EndUnknown:
        return Status::Fail("The end of the archive helper cannot be observed (" + run.error + ")");
    }
    return Status::Fail("The archive helper ended in an unknown way");
}

// No archive is involved in the question, so no reason blames one; each names the helper, which
// is what the user has to look at.
Status ProcessArchiveControl::ArchiveReady() {
    using Outcome = ChildProcessResult::Outcome;
    const ChildProcessResult run = RunHelper({helper::kPingCommand});
    const std::string named = "The archive helper " + helperPath_;
    switch (run.outcome) {
    case Outcome::Exited:
        if (run.exitCode == helper::kExitOk) {
            if (run.standardOutput == helper::kReadyAnswer) {
                return Status::Ok();
            }
            return Status::Fail(named + " gave an answer that is not understood");
        }
        if (const std::string reason = FirstLine(run.standardError); !reason.empty()) {
            return Status::Fail(named + " does not work (" + reason + ")");
        }
        return Status::Fail(named + " does not work (exit status " + std::to_string(run.exitCode) +
                            ")");
    case Outcome::Signalled:
        return Status::Fail(named + " crashed (" + CrashText(run.signal) + ")");
    case Outcome::TimedOut:
        return Status::Fail(named + " did not answer within " + DurationText(timeout_));
    case Outcome::OutputTooLarge:
        return Status::Fail(named + " gave an answer that is not understood");
    case Outcome::NotStarted:
        return Status::Fail(NotStartedReason(helperPath_, run.error));
    case Outcome::EndUnknown:
        return Status::Fail("The end of the archive helper " + helperPath_ +
                            " cannot be observed (" + run.error + ")");
    }
    return Status::Fail(named + " ended in an unknown way");
}

std::unique_ptr<EntryHandOver> ProcessArchiveControl::TakeHandOver(std::string& error) {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (!spareHandOvers_.empty()) {
            std::unique_ptr<EntryHandOver> kept = std::move(spareHandOvers_.back());
            spareHandOvers_.pop_back();
            return kept;
        }
    }
    return EntryHandOver::Create(error);
}

void ProcessArchiveControl::GiveBackHandOver(std::unique_ptr<EntryHandOver> handOver,
                                             std::size_t used) {
    if (used <= kMaxKeptHandOver) {
        const std::lock_guard<std::mutex> guard(lock_);
        spareHandOvers_.push_back(std::move(handOver));
    }
}

Status ProcessArchiveControl::ArchiveReadFileIfPresent(const std::string& archive,
                                                       const std::string& entry, bool& has,
                                                       std::string& bytes) {
    std::string error;
    std::unique_ptr<EntryHandOver> handOver = TakeHandOver(error);
    if (!handOver) {
        return Status::Fail("No memory can be shared with the archive helper (" + error + ")");
    }
    std::string answer;
    if (Status status =
            Run({helper::kLoadCommand, PlainFileName(archive), entry, handOver->ChildName()},
                answer, handOver->Handle());
        !status) {
        return status;
    }
    if (answer == helper::kNoAnswer) {
        GiveBackHandOver(std::move(handOver), 0);
        has = false;
        return Status::Ok();
    }
    const std::string_view loaded = helper::kLoadedAnswer;
    std::uint32_t size = 0;
    if (answer.size() < loaded.size() + 2 || answer.compare(0, loaded.size(), loaded) != 0 ||
        answer.back() != '\n' ||
        !ParseNumber(
            std::string_view(answer).substr(loaded.size(), answer.size() - loaded.size() - 1), 10,
            size)) {
        return NotUnderstood();
    }
    if (Status status = handOver->Take(size, kMaxChunkBytes, bytes); !status) {
        return status;
    }
    GiveBackHandOver(std::move(handOver), size);
    has = true;
    return Status::Ok();
}

Status ProcessArchiveControl::ArchiveReadFilesIfPresent(const std::string& archive,
                                                        const std::vector<std::string>& entries,
                                                        std::uint64_t largest,
                                                        std::vector<ArchiveEntryRead>& read) {
    std::vector<ArchiveEntryRead> all(entries.size());
    for (std::size_t first = 0; first < entries.size(); first += helper::kMaxLoadManyEntries) {
        const std::size_t count = std::min(entries.size() - first, helper::kMaxLoadManyEntries);
        std::string error;
        std::unique_ptr<EntryHandOver> handOver = TakeHandOver(error);
        if (!handOver) {
            return Status::Fail("No memory can be shared with the archive helper (" + error + ")");
        }
        std::vector<std::string> arguments = {
            helper::kLoadManyCommand, PlainFileName(archive), handOver->ChildName(),
            std::to_string(std::min<std::uint64_t>(largest, kMaxChunkBytes))};
        arguments.insert(arguments.end(), entries.begin() + static_cast<std::ptrdiff_t>(first),
                         entries.begin() + static_cast<std::ptrdiff_t>(first + count));
        std::string answer;
        if (Status status = Run(arguments, answer, handOver->Handle()); !status) {
            return status;
        }
        // One line per entry: "no", or "yes" and the count of its bytes in the hand-over.
        std::vector<std::size_t> sizes;
        std::size_t total = 0;
        std::string_view rest = answer;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t end = rest.find('\n');
            if (end == std::string_view::npos) {
                return NotUnderstood();
            }
            const std::string_view line = rest.substr(0, end + 1);
            rest.remove_prefix(end + 1);
            if (line == helper::kNoAnswer) {
                sizes.push_back(0);
                continue;
            }
            const std::string_view loaded = helper::kLoadedAnswer;
            std::uint32_t size = 0;
            if (line.size() < loaded.size() + 2 || line.substr(0, loaded.size()) != loaded ||
                !ParseNumber(line.substr(loaded.size(), line.size() - loaded.size() - 1), 10,
                             size) ||
                size > kMaxChunkBytes - total) {
                return NotUnderstood();
            }
            all[first + i].has = true;
            sizes.push_back(size);
            total += size;
        }
        if (!rest.empty()) {
            return NotUnderstood();
        }
        std::vector<std::string> parts;
        if (Status status = handOver->TakeParts(sizes, kMaxChunkBytes, parts); !status) {
            return status;
        }
        GiveBackHandOver(std::move(handOver), total);
        for (std::size_t i = 0; i < count; ++i) {
            all[first + i].bytes = std::move(parts[i]);
        }
    }
    read = std::move(all);
    return Status::Ok();
}

Status ProcessArchiveControl::ArchiveStoreEntry(const std::string& archive,
                                                const std::string& entry, std::string_view bytes) {
    std::string error;
    std::unique_ptr<EntryHandOver> handOver = TakeHandOver(error);
    if (!handOver) {
        return Status::Fail("No memory can be shared with the archive helper (" + error + ")");
    }
    if (Status given = handOver->Give(bytes); !given) {
        return given;
    }
    std::string ignored;
    if (Status status = Run({helper::kAddCommand, PlainFileName(archive), entry,
                             handOver->ChildName(), std::to_string(bytes.size())},
                            ignored, handOver->Handle());
        !status) {
        return status;
    }
    GiveBackHandOver(std::move(handOver), bytes.size());
    return Status::Ok();
}

Status ProcessArchiveControl::ListGameStorage(const std::string& gameFolder,
                                              GameStorageListing& listing) {
    std::string lines;
    if (Status status = Run({helper::kStorageListCommand, PlainFileName(gameFolder)}, lines);
        !status) {
        return status;
    }
    GameStorageListing parsed;
    bool sawBuild = false;
    std::string_view rest = lines;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        if (end == std::string_view::npos) {
            return NotUnderstood();
        }
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        const auto tab = line.find('\t');
        const std::string_view kind = line.substr(0, tab);
        const std::string_view value =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        if (kind == helper::kStorageBuildLine && !sawBuild) {
            const auto second = value.find('\t');
            if (second == std::string_view::npos) {
                return NotUnderstood();
            }
            parsed.product = std::string(value.substr(0, second));
            parsed.version = std::string(value.substr(second + 1));
            sawBuild = true;
        } else if (const auto second = value.find('\t');
                   kind == helper::kStorageFileLine && sawBuild && second != 0 &&
                   second != std::string_view::npos && second + 1 < value.size()) {
            parsed.tilesetFiles.emplace_back(value.substr(0, second));
            parsed.fileReferences.emplace_back(value.substr(second + 1));
        } else {
            return NotUnderstood();
        }
    }
    if (!sawBuild) {
        return NotUnderstood();
    }
    listing = std::move(parsed);
    return Status::Ok();
}

Status ProcessArchiveControl::LoadFromGameStorage(const std::string& gameFolder,
                                                  const std::vector<std::string>& references,
                                                  std::vector<std::optional<std::string>>& files) {
    if (references.empty()) {
        files.clear();
        return Status::Ok();
    }
    // A run of the helper takes a bounded number of files; more are read in several runs.
    if (references.size() > helper::kMaxLoadManyEntries) {
        std::vector<std::optional<std::string>> all;
        for (std::size_t at = 0; at < references.size(); at += helper::kMaxLoadManyEntries) {
            const std::size_t end = std::min(references.size(), at + helper::kMaxLoadManyEntries);
            std::vector<std::optional<std::string>> part;
            if (Status status = LoadFromGameStorage(
                    gameFolder, {references.begin() + at, references.begin() + end}, part);
                !status) {
                return status;
            }
            std::move(part.begin(), part.end(), std::back_inserter(all));
        }
        files = std::move(all);
        return Status::Ok();
    }
    std::string error;
    std::unique_ptr<EntryHandOver> handOver = TakeHandOver(error);
    if (!handOver) {
        return Status::Fail("No memory can be shared with the archive helper (" + error + ")");
    }
    std::vector<std::string> arguments = {helper::kStorageLoadCommand, PlainFileName(gameFolder),
                                          handOver->ChildName()};
    arguments.insert(arguments.end(), references.begin(), references.end());
    std::string answer;
    if (Status status = Run(arguments, answer, handOver->Handle()); !status) {
        return status;
    }
    // One line per name: "no", or "yes" and the file's count of bytes.
    std::vector<std::optional<std::uint32_t>> sizes;
    std::uint64_t total = 0;
    std::string_view rest = answer;
    const std::string_view loaded = helper::kLoadedAnswer;
    const std::string_view absent = helper::kNoAnswer;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        if (end == std::string_view::npos) {
            return NotUnderstood();
        }
        const std::string_view line = rest.substr(0, end + 1);
        rest.remove_prefix(end + 1);
        std::uint32_t size = 0;
        if (line == absent) {
            sizes.emplace_back();
        } else if (line.size() > loaded.size() + 1 && line.substr(0, loaded.size()) == loaded &&
                   ParseNumber(line.substr(loaded.size(), line.size() - loaded.size() - 1), 10,
                               size)) {
            sizes.emplace_back(size);
            total += size;
        } else {
            return NotUnderstood();
        }
    }
    if (sizes.size() != references.size() || total > kMaxChunkBytes) {
        return NotUnderstood();
    }
    std::string bytes;
    if (Status status = handOver->Take(static_cast<std::size_t>(total), kMaxChunkBytes, bytes);
        !status) {
        return status;
    }
    GiveBackHandOver(std::move(handOver), static_cast<std::size_t>(total));
    std::vector<std::optional<std::string>> result;
    std::size_t at = 0;
    for (const auto& size : sizes) {
        if (!size) {
            result.emplace_back();
            continue;
        }
        result.emplace_back(bytes.substr(at, *size));
        at += *size;
    }
    files = std::move(result);
    return Status::Ok();
}

} // namespace tessary
