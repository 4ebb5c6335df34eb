// tessary-archive-helper: the only program of the project that calls the archive library.
// The command line is described in helper_protocol.h.

#include "archive_helper/entry_verification.h"
#include "archive_helper/mpq_archive.h"
#include "archive_helper/storage_reading.h"
#include "archive_protocol/helper_protocol.h"
#include "interfaces/archive_control.h"
#include "interfaces/chunk_limit.h"
#include "platform/process/entry_hand_over.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#ifndef _WIN32
#include "platform/process/helper_server_loop_posix.h"

#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace tessary::helper {
namespace {

void Write(const char* data, std::size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, stdout) != size) {
        throw ArchiveFailure("Cannot write to standard output");
    }
}

void Write(const std::string& text) {
    Write(text.data(), text.size());
}

// A count of bytes given on the command line: decimal digits only, no sign, no overflow.
bool Decimal(const std::string& text, std::uint64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool NothingAt(const std::string& path) {
    std::error_code ec;
    const auto state = std::filesystem::symlink_status(path, ec);
    return state.type() == std::filesystem::file_type::not_found;
}

// The open of a map in one run: the answer to "is it there" and the bytes together, the bytes
// through memory shared with the caller rather than through standard output.
void Load(const std::string& archive, const std::string& entry, const std::string& handOver) {
    MpqArchive mpq = MpqArchive::OpenForReading(archive);
    if (!mpq.HasEntry(entry)) {
        Write(kNoAnswer);
        return;
    }
    std::optional<EntryHandOverWriter> memory;
    mpq.ReadWholeEntry(
        entry,
        [&](std::size_t size) {
            memory.emplace(handOver, size);
            return memory->data();
        },
        kMaxChunkBytes);
    Write(kLoadedAnswer + std::to_string(memory->size()) + "\n");
}

// Several entries of one archive in one run (a tileset's files): the archive is opened once and
// the bytes of all of them share one hand-over, so each costs no process of its own.
void LoadMany(const std::string& archive, const std::string& handOver, std::uint64_t largest,
              const std::vector<std::string>& entries) {
    MpqArchive mpq = MpqArchive::OpenForReading(archive);
    std::vector<std::optional<std::uint64_t>> sizes;
    std::uint64_t total = 0;
    for (const std::string& entry : entries) {
        if (!mpq.HasEntry(entry)) {
            sizes.emplace_back();
            continue;
        }
        const std::uint64_t size = mpq.EntrySize(entry);
        if (size > largest) {
            throw ArchiveFailure("The entry \"" + entry + "\" is " + std::to_string(size) +
                                 " bytes, more than the " + std::to_string(largest) +
                                 " asked for at most");
        }
        if (size > kMaxChunkBytes - total) {
            throw ArchiveFailure(
                std::string("The entries asked for are larger together than the ") + kMaxChunkText +
                " one reading may hand over");
        }
        total += size;
        sizes.emplace_back(size);
    }
    // Written piece by piece rather than mapped: a few megabytes of a tileset are put in faster
    // than a fresh mapping of them is made and taken down again.
    EntryHandOverWriter memory(handOver, static_cast<std::size_t>(total),
                               EntryHandOverWriter::Access::Written);
    std::string answer;
    std::size_t at = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!sizes[i]) {
            answer += kNoAnswer;
            continue;
        }
        const std::uint64_t expected = *sizes[i];
        std::uint64_t put = 0;
        mpq.ReadEntry(
            entries[i],
            [&](const char* data, std::size_t size) {
                memory.Write(at + static_cast<std::size_t>(put), data, size);
                put += size;
            },
            expected);
        if (put != expected) {
            throw ArchiveFailure("The size of the entry \"" + entries[i] +
                                 "\" changed while it was read");
        }
        at += static_cast<std::size_t>(expected);
        answer += kLoadedAnswer + std::to_string(expected) + "\n";
    }
    Write(answer);
}

// The save's store: the bytes come in memory the caller filled and this run only reads.
void Add(const std::string& archive, const std::string& entry, const std::string& handOver,
         std::uint64_t size) {
    if (static_cast<std::size_t>(size) != size) {
        throw ArchiveFailure("The data to be stored is larger than this system can map");
    }
    const EntryHandOverReader bytes(handOver, static_cast<std::size_t>(size));
    const bool create = NothingAt(archive);
#ifndef _WIN32
    // A new archive is a save's temporary and holds the whole map: for its owner's eyes only.
    ::umask(077);
#endif
    std::optional<MpqArchive> mpq;
    try {
        mpq.emplace(create ? MpqArchive::Create(archive) : MpqArchive::OpenForWriting(archive));
        mpq->StoreEntry(bytes.bytes(), entry);
        mpq->Close();
        VerifyEntry(archive, entry, bytes.bytes());
    } catch (const ArchiveFailure&) {
        // A new archive that did not get its entry is no archive the caller asked for.
        if (create) {
            if (mpq) {
                mpq->CloseToRemove();
            }
            std::error_code ignored;
            std::filesystem::remove(archive, ignored);
        }
        throw;
    }
}

void StorageLoad(const std::string& gameFolder, const std::string& handOver,
                 const std::vector<std::string>& references) {
    std::optional<EntryHandOverWriter> memory;
    Write(LoadFromStorage(gameFolder, references, [&](std::size_t size) {
        memory.emplace(handOver, size);
        return memory->data();
    }));
}

int Run(const std::vector<std::string>& args) {
    const auto is = [&](const char* command, std::size_t operands) {
        return !args.empty() && args[0] == command && args.size() == operands + 1;
    };
    if (is(kPingCommand, 0)) {
        Write(kReadyAnswer);
    } else if (is(kLoadCommand, 3)) {
        Load(args[1], args[2], args[3]);
    } else if (std::uint64_t largest = 0;
               args.size() >= 5 && args.size() <= 4 + kMaxLoadManyEntries &&
               args[0] == kLoadManyCommand && Decimal(args[3], largest)) {
        LoadMany(args[1], args[2], largest, std::vector<std::string>(args.begin() + 4, args.end()));
    } else if (std::uint64_t size = 0; is(kAddCommand, 4) && Decimal(args[4], size)) {
        Add(args[1], args[2], args[3], size);
    } else if (is(kStorageListCommand, 1)) {
        Write(ListStorage(args[1]));
    } else if (args.size() >= 4 && args.size() <= 3 + kMaxLoadManyEntries &&
               args[0] == kStorageLoadCommand) {
        StorageLoad(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    } else {
        std::fputs("Usage: tessary-archive-helper ping | load ARCHIVE ENTRY HANDOVER | load-many "
                   "ARCHIVE HANDOVER LARGEST ENTRY... | "
                   "add ARCHIVE ENTRY HANDOVER SIZE | storage-list GAMEFOLDER | "
                   "storage-load GAMEFOLDER HANDOVER REFERENCE...\n",
                   stderr);
        return kExitUsage;
    }
    if (std::fflush(stdout) != 0) {
        throw ArchiveFailure("Cannot write to standard output");
    }
    return kExitOk;
}

} // namespace
} // namespace tessary::helper

namespace {

// A damaged archive can make the archive library ask for gigabytes (table sizes are taken from
// the file). No real scenario needs more than a few megabytes, so the helper caps its own address
// space: such an archive then fails to open instead of pressing the whole machine for memory.
// AddressSanitizer reserves far more address space than this, so its builds go without the cap.
void LimitMemory() {
#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
    constexpr rlim_t limit = rlim_t{1} << 30;
    struct rlimit current {};
    if (getrlimit(RLIMIT_AS, &current) == 0 &&
        (current.rlim_cur == RLIM_INFINITY || current.rlim_cur > limit)) {
        current.rlim_cur = limit;
        setrlimit(RLIMIT_AS, &current);
    }
#endif
}

int RunOperation(const std::vector<std::string>& arguments) {
    try {
        return tessary::helper::Run(arguments);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
    }
    return tessary::helper::kExitFailed;
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    LimitMemory();
    std::vector<std::string> arguments(argv + 1, argv + argc);
#ifndef _WIN32
    if (arguments.size() == 1 && arguments[0] == tessary::helper::kServeCommand) {
        return tessary::helper_server::ServeForkedOperations(tessary::PassedDescriptorInChild,
                                                             &RunOperation);
    }
#endif
    return RunOperation(arguments);
}
