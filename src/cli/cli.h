#pragma once

#include "interfaces/status.h"

#include <iosfwd>

namespace tessary::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;     // a usage error or a value out of range
inline constexpr int kExitFileError = 2; // a file could not be read or written; nothing changed

int Run(int argc, char** argv, std::ostream& out, std::ostream& err);

// Prints the failure's sentence (which names the file) and gives kExitFileError.
int FileError(const Status& status, std::ostream& err);

} // namespace tessary::cli
