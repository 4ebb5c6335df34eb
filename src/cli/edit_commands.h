#pragma once

#include "scenario/archive_control.h"
#include "scenario/file_system.h"

#include <iosfwd>
#include <string>
#include <vector>

// The ISOM edits of a Save and the repair, run without a window through the same map document
// code the map window uses. Each takes the arguments after the command's name and gives the
// exit status: 0 done, 1 a usage error or a value beyond the limit of the box it stands for
// (nothing is written), 2 a file could not be read or written (nothing was changed).
namespace tessary::cli {

inline constexpr const char* FillUsage =
    "fill MAP [OUT] [--tile N] [--tile-flags N] [--border N] [--border-flags N]";
inline constexpr const char* FillSummary =
    "Fill MAP's ISOM section with the two-byte value built from the four fill values (0 to 15;\n"
    "      defaults 1, 0, 0, 0), keeping its length, and save it (to OUT when given).";

inline constexpr const char* ResizeUsage =
    "resize MAP [OUT] --size WxH [--read-from X,Y] [--place-at X,Y] [--tile N] [--tile-flags N]\n"
    "      [--border N] [--border-flags N]";
inline constexpr const char* ResizeSummary =
    "Resize MAP's ISOM section to W x H (0 to 256 each), taking the old map from (X,Y) of\n"
    "      --read-from (up to MAP's size) and placing it at (X,Y) of --place-at (up to W, H);\n"
    "      new parts get the fill value. Save it (to OUT when given). The \"DIM \" section is\n"
    "      not changed.";

inline constexpr const char* RepairUsage =
    "repair ORIGINAL RESIZED [OUT] [--size WxH | --fill] [--tile N] [--tile-flags N] [--border N]\n"
    "      [--border-flags N]";
inline constexpr const char* RepairSummary =
    "After another editor resized ORIGINAL into RESIZED: put ORIGINAL's ISOM section, resized\n"
    "      to --size (by default RESIZED's size), into RESIZED's sections and save them to\n"
    "      RESIZED (to OUT when given). With --fill the section is filled with the fill value\n"
    "      instead, keeping ORIGINAL's length, as a save with the fill box ticked does.";

int RunFill(FileSystem& fs, ArchiveControl& mpq, const std::vector<std::string>& args,
            std::ostream& out, std::ostream& err);
int RunResize(FileSystem& fs, ArchiveControl& mpq, const std::vector<std::string>& args,
              std::ostream& out, std::ostream& err);
int RunRepair(FileSystem& fs, ArchiveControl& mpq, const std::vector<std::string>& args,
              std::ostream& out, std::ostream& err);

} // namespace tessary::cli
