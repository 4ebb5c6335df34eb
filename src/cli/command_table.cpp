#include "cli/command_table.h"

#include "cli/batch_run.h"
#include "cli/edit_commands.h"
#include "cli/resize_map_command.h"
#include "map_resize/resize_offset.h"

#include <ostream>

namespace tessary::cli {

namespace {

std::vector<OptionEntry> Joined(std::vector<OptionEntry> first,
                                const std::vector<OptionEntry>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

const std::vector<OptionEntry>& FillOptions() {
    static const std::vector<OptionEntry> options = {
        {"--tile", "N", {}},
        {"--tile-flags", "N", {}},
        {"--border", "N", {}},
        {"--border-flags", "N", {}},
    };
    return options;
}

// The boxes of a Save's resize.
const std::vector<OptionEntry>& ResizeOptions() {
    static const std::vector<OptionEntry> options =
        Joined({{"--size", "WxH", {}}, {"--read-from", "X,Y", {}}, {"--place-at", "X,Y", {}}},
               FillOptions());
    return options;
}

std::vector<std::string> AnchorNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kAnchorCount; ++i) {
        names.emplace_back(AnchorName(static_cast<Anchor>(i)));
    }
    return names;
}

std::vector<CommandEntry> MakeCommands() {
    const std::vector<OptionEntry> batch = {{"--json", "", {}}, {kJobsOption, "N", {}}};
    return {
        {"info", "info [--json] [--jobs N] MAP|FOLDER...",
         "Show each scenario's kind, chunk length, sections, map size and ISOM length.", batch,
         RunInfo},
        {"check", "check [--json] [--jobs N] MAP|FOLDER...",
         "Say for each scenario whether its ISOM and \"MTXM\" sections have the lengths its "
         "\"DIM \"\n      size asks for, and whether the repair can mend one that does not.",
         batch, RunCheck},
        {"save",
         "save MAP [OUT]",
         "Read MAP and write it back unchanged, to OUT when given (the kind follows OUT's "
         "ending:\n      \".chk\" gives a raw chunk file, anything else an archive).",
         {},
         RunSave},
        {"fill", kFillUsage, kFillSummary, FillOptions(), RunFill},
        {"resize", kResizeUsage, kResizeSummary, ResizeOptions(), RunResize},
        {"repair", kRepairUsage, kRepairSummary,
         Joined({{"--size", "WxH", {}}, {"--fill", "", {}}}, FillOptions()), RunRepair},
        {"resize-map", kResizeMapUsage, kResizeMapSummary,
         Joined(Joined({{"--size", "WxH", {}},
                        {"--anchor", "NAME", AnchorNames()},
                        {"--offset", "DX,DY", {}},
                        {"--new-tile", "N", {}}},
                       FillOptions()),
                {{"--dry-run", "", {}}, {"--json", "", {}}}),
         RunResizeMap},
        {"preview", kPreviewUsage, kPreviewSummary,
         Joined({{"--layer", "NAME", {"isom", "tiles", "result", "terrain", "all"}},
                 {"--scale", "N", {}},
                 {"--game-data", "PATH", {}},
                 // Lists separated by commas; a shell completes the first name.
                 {"--markers",
                  "LIST",
                  {"starts", "resources", "units", "sprites", "locations", "all", "none"}},
                 {"--overlays", "LIST", {"walkable", "buildable", "high-ground", "all", "none"}},
                 {"--out", "DIR", {}},
                 {kJobsOption, "N", {}},
                 {"--fill", "", {}}},
                ResizeOptions()),
         RunPreview},
    };
}

// The usage's words, its bracketed groups kept whole ("[--size WxH]").
std::vector<std::string> UsageGroups(const std::string& usage) {
    std::vector<std::string> groups;
    std::string group;
    int depth = 0;
    for (const char c : usage) {
        if ((c == ' ' || c == '\n') && depth == 0) {
            if (!group.empty()) {
                groups.push_back(group);
            }
            group.clear();
            continue;
        }
        if (c == '\n' || (c == ' ' && !group.empty() && group.back() == ' ')) {
            continue;
        }
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        group += c;
    }
    if (!group.empty()) {
        groups.push_back(group);
    }
    return groups;
}

// "tessary-cli USAGE" in lines of at most 79 characters, each after the first indented by 6.
void PrintUsage(const std::string& indent, const std::string& usage, std::ostream& out) {
    constexpr std::size_t kWidth = 79;
    std::string line = indent + "tessary-cli";
    for (const std::string& group : UsageGroups(usage)) {
        if (line.size() + 1 + group.size() > kWidth && line.find_first_not_of(' ') != line.size()) {
            out << line << "\n";
            line = indent + "      " + group;
        } else {
            line += " " + group;
        }
    }
    out << line << "\n";
}

} // namespace

const std::vector<CommandEntry>& Commands() {
    static const std::vector<CommandEntry> commands = MakeCommands();
    return commands;
}

const CommandEntry* FindCommand(std::string_view name) {
    for (const CommandEntry& command : Commands()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

std::vector<std::string> GeneralUsages() {
    return {"COMMAND --help", "--help | --version"};
}

void PrintHelp(std::ostream& out) {
    out << "Usage:\n";
    for (const CommandEntry& command : Commands()) {
        PrintUsage("  ", command.usage, out);
    }
    for (const std::string& usage : GeneralUsages()) {
        PrintUsage("  ", usage, out);
    }
    out << "\nRewrites the ISOM section of StarCraft scenarios (.scm, .scx, .chk) without a "
           "window.\nEvery command saves safely: the file is replaced only once its new "
           "content is complete.\n\nCommands:\n";
    for (const CommandEntry& command : Commands()) {
        out << "  " << command.name << "\n      " << command.summary << "\n";
    }
    out << "\ninfo, check and preview --out take folders too: a folder stands for every .scm, "
           ".scx\n"
           "and .chk file under it (links to folders are not followed). They read N maps at once\n"
           "(--jobs N, by default one per core) and print the results in the order of the\n"
           "arguments; on a terminal a line on standard error shows the progress of a long\n"
           "batch. --json gives one JSON array with an element for every map (\"path\", and\n"
           "\"error\" when it could not be read).\n";
    out << "\nAfter \"--\" every argument is a file, even one whose name starts with \"-\".\n";
    out << "\nExit status:\n"
           "  0   done; for check, every map fits its size\n"
           "  1   check: some map does not fit its size (each line says whether the repair can\n"
           "      mend it)\n"
           "  2   a file could not be read or written, is no scenario, or was not written\n"
           "      because that would lose work (nothing was changed); also when standard\n"
           "      output cannot be written (what it should have shown is lost)\n"
           "  64  a usage error or a value out of range (nothing was written)\n";
}

void PrintCommandHelp(const CommandEntry& command, std::ostream& out) {
    out << "Usage:\n";
    PrintUsage("  ", command.usage, out);
    out << "\n      " << command.summary << "\n";
}

} // namespace tessary::cli
