#include "platform/archive_control_process.h"

#include "archive_helper/helper_protocol.h"
#include "platform/child_process.h"
#include "platform/crash_text.h"
#include "scenario/path_text.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace tessary {

namespace {

// A reason longer than this is not a sentence the helper wrote; it is cut there.
constexpr std::size_t MaxReasonLength = 500;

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
    if (line.size() > MaxReasonLength) {
        line.resize(MaxReasonLength);
    }
    return line;
}

bool ParseNumber(std::string_view text, int base, std::uint32_t& value) {
    if (base == 16) {
        if (text.size() < 3 || text.substr(0, 2) != "0x") {
            return false;
        }
        text.remove_prefix(2);
    }
    const auto end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && stop == end;
}

// One line of the helper's list: size, compressed size, flags and name, separated by tabs.
bool ParseEntryLine(std::string_view line, ArchiveEntryInfo& entry) {
    std::string_view fields[3];
    for (auto& field : fields) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return false;
        }
        field = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    entry.name = std::string(line);
    return ParseNumber(fields[0], 10, entry.size) &&
           ParseNumber(fields[1], 10, entry.compressedSize) &&
           ParseNumber(fields[2], 16, entry.flags);
}

Status NotUnderstood() {
    return Status::Fail("The archive helper gave an answer that is not understood");
}

} // namespace

ProcessArchiveControl::ProcessArchiveControl(std::string helperPath,
                                             std::chrono::milliseconds timeout)
    : helperPath_(std::move(helperPath)), timeout_(timeout) {}

std::string ProcessArchiveControl::ArchiveHelperPath(const std::string& applicationFolder) {
#ifdef _WIN32
    return JoinPath(applicationFolder, "tessary-archive-helper.exe");
#else
    return JoinPath(applicationFolder, "tessary-archive-helper");
#endif
}

Status ProcessArchiveControl::Run(const std::vector<std::string>& arguments, std::string& output) {
    using Outcome = ChildProcessResult::Outcome;
    ChildProcessLimits limits;
    limits.timeout = timeout_;
    ChildProcessResult run = RunChildProcess(helperPath_, arguments, limits);
    switch (run.outcome) {
    case Outcome::Exited:
        if (run.exitCode == helper::ExitOk) {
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
        return Status::Fail("The archive helper wrote more data than any scenario holds");
    case Outcome::NotStarted:
        return Status::Fail("The archive helper " + helperPath_ + " cannot be started (" +
                            run.error + ")");
    case Outcome::EndUnknown:
        return Status::Fail("The end of the archive helper cannot be observed (" + run.error + ")");
    }
    return Status::Fail("The archive helper ended in an unknown way");
}

bool ProcessArchiveControl::ArchiveReady() {
    std::string answer;
    Status status = Run({helper::PingCommand}, answer);
    if (status && answer != helper::ReadyAnswer) {
        status = NotUnderstood();
    }
    notReadyReason_ = status ? std::string() : status.reason();
    return status.ok();
}

std::int32_t ProcessArchiveControl::ArchiveError() {
    return 0;
}

Status ProcessArchiveControl::ArchiveHasFile(const std::string& archive, const std::string& entry,
                                             bool& has) {
    std::string answer;
    if (Status status = Run({helper::HasCommand, archive, entry}, answer); !status) {
        return status;
    }
    if (answer == helper::YesAnswer || answer == helper::NoAnswer) {
        has = answer == helper::YesAnswer;
        return Status::Ok();
    }
    return NotUnderstood();
}

Status ProcessArchiveControl::ArchiveReadFile(const std::string& archive, const std::string& entry,
                                              std::int32_t first, std::int32_t count,
                                              std::string& bytes) {
    std::string content;
    if (Status status = Run({helper::ReadCommand, archive, entry}, content); !status) {
        return status;
    }
    const std::size_t skip = first > 0 ? std::min<std::size_t>(first, content.size()) : 0;
    const std::size_t take = count < 0 ? std::string::npos : static_cast<std::size_t>(count);
    bytes =
        skip == 0 && take == std::string::npos ? std::move(content) : content.substr(skip, take);
    return Status::Ok();
}

Status ProcessArchiveControl::ArchiveAddFile(const std::string& archive,
                                             const std::string& diskFile, const std::string& entry,
                                             std::int32_t) {
    std::string ignored;
    return Run({helper::AddCommand, archive, diskFile, entry}, ignored);
}

Status ProcessArchiveControl::ListEntries(const std::string& archive,
                                          std::vector<ArchiveEntryInfo>& entries) {
    std::string listing;
    if (Status status = Run({helper::ListCommand, archive}, listing); !status) {
        return status;
    }
    std::vector<ArchiveEntryInfo> parsed;
    std::string_view rest = listing;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        if (end == std::string_view::npos) {
            return NotUnderstood();
        }
        ArchiveEntryInfo entry;
        if (!ParseEntryLine(rest.substr(0, end), entry)) {
            return NotUnderstood();
        }
        parsed.push_back(std::move(entry));
        rest.remove_prefix(end + 1);
    }
    entries = std::move(parsed);
    return Status::Ok();
}

} // namespace tessary
