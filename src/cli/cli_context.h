#pragma once

#include "interfaces/archive_control.h"
#include "interfaces/file_system.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace tessary::cli {

// What every command works with: the file system and the archive control.
struct CliContext {
    FileSystem& fs;
    ArchiveControl& mpq;
};

using Args = std::vector<std::string>;

// Each command takes the arguments after its name and gives the exit status.
int RunInfo(CliContext& context, const Args& args, std::ostream& out, std::ostream& err);
int RunSave(CliContext& context, const Args& args, std::ostream& out, std::ostream& err);
int RunPreview(CliContext& context, const Args& args, std::ostream& out, std::ostream& err);
int RunCheck(CliContext& context, const Args& args, std::ostream& out, std::ostream& err);

} // namespace tessary::cli
