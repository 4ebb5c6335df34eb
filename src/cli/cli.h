#pragma once

#include "interfaces/status.h"

#include <iosfwd>
#include <string>

namespace tessary::cli {

// Exit statuses, one meaning each, so that a script can tell a slip of its own from a result.
inline constexpr int kExitOk = 0;        // done; for check, every map fits its size
inline constexpr int kExitMisfit = 1;    // check: some map does not fit its size
inline constexpr int kExitFileError = 2; // a file could not be read or written, is no scenario,
                                         // or was not written because that would lose work;
                                         // nothing was changed
inline constexpr int kExitUsage = 64;    // a usage error or a value out of range (the usage
                                         // status of the BSD convention); nothing was written

int Run(int argc, char** argv, std::ostream& out, std::ostream& err);

// Prints the failure's sentence (which names the file) and gives kExitFileError.
int FileError(const Status& status, std::ostream& err);

// A file as the reports name it: its path, printable, in double quotes.
std::string QuotedPath(const std::string& path);

} // namespace tessary::cli
