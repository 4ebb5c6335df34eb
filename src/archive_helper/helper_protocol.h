#pragma once

// The command line of tessary-archive-helper. Every run does one operation on one archive and
// then ends, so a damaged archive can only ever end the helper, never the program that asked.
//
//   tessary-archive-helper ping
//       prints "ready" and a newline.
//   tessary-archive-helper has ARCHIVE ENTRY
//       prints "yes" or "no" and a newline: whether the archive holds an entry of that name.
//   tessary-archive-helper read ARCHIVE ENTRY
//       writes the entry's complete bytes to standard output, nothing else.
//   tessary-archive-helper load ARCHIVE ENTRY HANDOVER
//       whether the archive holds the entry and, when it does, its bytes, in one run: prints "no"
//       and a newline, or puts the entry's complete bytes into the shared memory HANDOVER names
//       (see platform/entry_hand_over.h) and prints "yes", a blank, their count and a newline.
//   tessary-archive-helper add ARCHIVE DISKFILE ENTRY
//       stores the disk file's bytes as the entry (PKWARE implode), replacing an earlier entry of
//       that name and keeping every other entry; makes a new archive when no file is at ARCHIVE.
//       Prints nothing.
//   tessary-archive-helper list ARCHIVE
//       one line per entry: size, compressed size, flags (0x followed by 8 hex digits) and the
//       name, separated by tabs. The scenario entry is named even when the list file omits it;
//       entries whose names the archive does not know appear under the library's stand-in names.
//
// Exit status 0 on success, 1 when the operation failed, 2 for a command line it does not
// understand. On a failure standard output is to be ignored and standard error holds one sentence
// that says why.

namespace tessary::helper {

inline constexpr const char* PingCommand = "ping";
inline constexpr const char* HasCommand = "has";
inline constexpr const char* ReadCommand = "read";
inline constexpr const char* LoadCommand = "load";
inline constexpr const char* AddCommand = "add";
inline constexpr const char* ListCommand = "list";

inline constexpr const char* ReadyAnswer = "ready\n";
inline constexpr const char* YesAnswer = "yes\n";
inline constexpr const char* NoAnswer = "no\n";
// Followed by the count of bytes handed over and a newline.
inline constexpr const char* LoadedAnswer = "yes ";

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

} // namespace tessary::helper
