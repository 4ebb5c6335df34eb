#include "cli/edit_commands.h"

#include "cli/argument_parser.h"
#include "cli/cli.h"
#include "forms/number_box_rules.h"
#include "map_document/map_document.h"
#include "map_document/map_messages.h"
#include "status_text/edit_report.h"
#include "text/printable_text.h"

#include <algorithm>
#include <ostream>

namespace tessary::cli {

namespace {

// The report of an edit, in the window's sentence: the files named as the command line names
// them, each only where it is not the file written.
void ReportEdit(const MapDocument& doc, const std::string& target, const std::string& original,
                const std::string& changed, std::ostream& out) {
    const EditFiles files{QuotedPath(target), original == target ? "" : QuotedPath(original),
                          changed == target ? "" : QuotedPath(changed)};
    out << EditSentenceInFull(files, doc.LastEdit()) << ".\n";
}

} // namespace

int RunFill(CliContext& context, const Args& args, std::ostream& out, std::ostream& err) {
    ParsedArgs parsed;
    if (!ParseArguments("fill", args, parsed, err)) {
        return kExitUsage;
    }
    if (parsed.files.empty() || parsed.files.size() > 2) {
        err << "tessary-cli fill: give one scenario file and, optionally, where to save it.\n";
        return kExitUsage;
    }
    IsomEditParams params;
    params.fill = true;
    if (!ReadFillValues("fill", parsed, params, err)) {
        return kExitUsage;
    }

    const std::string& source = parsed.files[0];
    MapDocument doc(context.fs, context.mpq, source);
    doc.RefuseOutsideChanges(); // a write in place never undoes another program's work
    if (const Status loaded = doc.LoadScenario(); !loaded) {
        return FileError(loaded, err);
    }
    const std::string target = parsed.files.size() == 2 ? parsed.files[1] : source;
    doc.SetCaption(target);
    if (const Status saved = doc.SaveMap(params); !saved) {
        return FileError(saved, err);
    }
    ReportEdit(doc, target, source, target, out);
    return kExitOk;
}

int RunResize(CliContext& context, const Args& args, std::ostream& out, std::ostream& err) {
    EditOptions parsed;
    if (!ParseEditOptions("resize", args, parsed, err)) {
        return kExitUsage;
    }
    if (parsed.files.empty() || parsed.files.size() > 2) {
        err << "tessary-cli resize: give one scenario file and, optionally, where to save it.\n";
        return kExitUsage;
    }
    if (!parsed.sized) {
        err << "tessary-cli resize: give the new size with --size WIDTHxHEIGHT.\n";
        return kExitUsage;
    }

    const std::string& source = parsed.files[0];
    MapDocument doc(context.fs, context.mpq, source);
    doc.RefuseOutsideChanges(); // a write in place never undoes another program's work
    if (const Status loaded = doc.LoadScenario(); !loaded) {
        return FileError(loaded, err);
    }
    // The read offsets are limited by the map's own size, so they are held to it only now.
    if (!FinishEditOptions("resize", doc, parsed, err)) {
        return kExitUsage;
    }
    const IsomEditParams& params = parsed.params;
    const std::string target = parsed.files.size() == 2 ? parsed.files[1] : source;
    doc.SetCaption(target);
    if (const Status saved = doc.SaveMap(params); !saved) {
        return FileError(saved, err);
    }
    ReportEdit(doc, target, source, target, out);
    return kExitOk;
}

int RunRepair(CliContext& context, const Args& args, std::ostream& out, std::ostream& err) {
    ParsedArgs parsed;
    if (!ParseArguments("repair", args, parsed, err)) {
        return kExitUsage;
    }
    if (parsed.files.size() < 2 || parsed.files.size() > 3) {
        err << "tessary-cli repair: give the original scenario, the one another editor resized "
               "and, optionally, where to save the result.\n";
        return kExitUsage;
    }
    IsomEditParams params;
    // As the ticked check box: the kept section is filled, keeping its length, and no size
    // is looked at.
    params.fill = parsed.flags.count("--fill") != 0;
    const auto size = parsed.options.find("--size");
    if (params.fill && size != parsed.options.end()) {
        err << "tessary-cli repair: --fill keeps the section's length; leave out --size.\n";
        return kExitUsage;
    }
    std::string widthText, heightText;
    if ((size != parsed.options.end() &&
         !ReadSize("repair", size->second, params, widthText, heightText, err)) ||
        !ReadFillValues("repair", parsed, params, err)) {
        return kExitUsage;
    }

    const std::string& original = parsed.files[0];
    const std::string& resized = parsed.files[1];
    const std::string target = parsed.files.size() == 3 ? parsed.files[2] : resized;

    MapDocument doc(context.fs, context.mpq, original);
    doc.RefuseOutsideChanges(); // the changed file is written only as it was re-read
    if (const Status loaded = doc.LoadScenario(); !loaded) {
        return FileError(loaded, err);
    }
    if (!params.fill) {
        // The size the other editor gave the map, as its boxes would show it: the default, and
        // the only size the kept section may be resized to.
        MapDocument other(context.fs, context.mpq, resized);
        if (const Status loaded = other.LoadScenario(); !loaded) {
            return FileError(loaded, err);
        }
        const IsomLayout fileSize = other.OpenedSize();
        if (size == parsed.options.end()) {
            params.newWidth = std::min(fileSize.width, static_cast<std::uint32_t>(kMaxBoxSize));
            params.newHeight = std::min(fileSize.height, static_cast<std::uint32_t>(kMaxBoxSize));
        } else if (const Status fits = CheckRepairSize(
                       PrintableName(resized), fileSize, params, "--size says",
                       [](std::uint32_t w, std::uint32_t h) {
                           return "give --size " + std::to_string(w) + "x" + std::to_string(h);
                       });
                   !fits) {
            // A refusal to write a section that would fit neither size, not a slip of the
            // arguments: the size is only wrong against the file.
            err << "tessary-cli repair: " << fits.reason() << "\n";
            return kExitFileError;
        }
    }

    const Status saved = doc.Repair(params, resized, target);
    if (!saved) {
        return FileError(saved, err);
    }
    ReportEdit(doc, target, original, resized, out);
    return kExitOk;
}

} // namespace tessary::cli
