#pragma once

// The command line of tessary-archive-helper. Every run does one operation on one archive and
// then ends, so a damaged archive can only ever end the helper, never the program that asked.
//
//   tessary-archive-helper serve   (POSIX)
//       the helper server: runs each operation below that the control sends over descriptor 3
//       in a process of its own, forked for it (see platform/process/helper_server_loop_posix.h).
//
//   tessary-archive-helper ping
//       prints "ready" and a newline.
//   tessary-archive-helper load ARCHIVE ENTRY HANDOVER
//       whether the archive holds the entry and, when it does, its bytes, in one run: prints "no"
//       and a newline, or puts the entry's complete bytes into the shared memory HANDOVER names
//       (see platform/process/entry_hand_over.h) and prints "yes", a blank, their count and a
//       newline.
//   tessary-archive-helper load-many ARCHIVE HANDOVER LARGEST ENTRY...
//       the load of several entries of one archive (at most kMaxLoadManyEntries) in one run: puts
//       the bytes of each entry the archive holds into HANDOVER, one after the other in the order
//       named, and prints one line per entry in that order: "no", or "yes", a blank and the count
//       of its bytes. An entry of more than LARGEST bytes (decimal) fails the run before anything
//       is read; together they may be no larger than a scenario may be.
//   tessary-archive-helper add ARCHIVE ENTRY HANDOVER SIZE
//       stores the first SIZE bytes (decimal) of the shared memory HANDOVER names as the entry
//       (PKWARE implode), replacing an earlier entry of that name and keeping every other entry;
//       makes a new archive when no file is at ARCHIVE. The caller fills the memory before the
//       run; the helper only reads it. Before it answers, the helper opens the finished archive
//       afresh and compares the stored entry with those bytes. Prints nothing.
//   tessary-archive-helper storage-list GAMEFOLDER
//       reads the newer edition's local storage in GAMEFOLDER (read only): a line
//       "build", tab, product, tab, version, then for each tileset file it holds a line "file",
//       tab, its name ("badlands.cv5" and so on, in lower case, sorted), tab, its reference:
//       its encoded key (32 hexadecimal digits), ':' and its name in the storage.
//   tessary-archive-helper storage-load GAMEFOLDER HANDOVER REFERENCE...
//       the files of that storage the references of a listing name, in one run that reads only
//       the index files and those files' records: for each, in order, a line "yes", a blank and
//       its count of bytes; the bytes one after another in the shared memory HANDOVER names.
//
// Exit status 0 on success, 1 when the operation failed, 2 for a command line it does not
// understand. On a failure standard output is to be ignored and standard error holds one sentence
// that says why.

#include <cstddef>

namespace tessary::helper {

inline constexpr const char* kServeCommand = "serve";
inline constexpr const char* kPingCommand = "ping";
inline constexpr const char* kLoadCommand = "load";
inline constexpr const char* kLoadManyCommand = "load-many";
inline constexpr std::size_t kMaxLoadManyEntries = 16;
inline constexpr const char* kAddCommand = "add";
inline constexpr const char* kStorageListCommand = "storage-list";
inline constexpr const char* kStorageLoadCommand = "storage-load";

// The first fields of the lines of storage-list.
inline constexpr const char* kStorageBuildLine = "build";
inline constexpr const char* kStorageFileLine = "file";

inline constexpr const char* kReadyAnswer = "ready\n";
inline constexpr const char* kNoAnswer = "no\n";
// Followed by the count of bytes handed over and a newline.
inline constexpr const char* kLoadedAnswer = "yes ";

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

} // namespace tessary::helper
