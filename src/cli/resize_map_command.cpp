#include "cli/resize_map_command.h"

#include "cli/argument_parser.h"
#include "cli/cli.h"
#include "cli/json_output.h"
#include "file_io/out_of_memory.h"
#include "forms/number_box_rules.h"
#include "map_document/map_document.h"
#include "map_resize/resize_document.h"
#include "map_resize/resize_text.h"
#include "status_text/edit_report.h"
#include "text/printable_text.h"

#include <new>
#include <optional>
#include <ostream>

namespace tessary::cli {

namespace {

const char* const kCommand = "resize-map";

// Far enough beyond any map that every larger offset leaves nothing of it anyway.
const char* const kOffsetLimit = "65536";

// A whole number with an optional sign, within the limit either way.
bool SignedNumber(const std::string& text, std::int32_t& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = text.substr(!text.empty() && (text[0] == '-' || text[0] == '+'));
    std::uint32_t magnitude = 0;
    if (!BoxNumber(digits, kOffsetLimit, magnitude)) {
        return false;
    }
    value = negative ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
    return true;
}

bool ReadOffset(const std::string& text, TileOffset& offset, std::ostream& err) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || !SignedNumber(text.substr(0, comma), offset.dx) ||
        !SignedNumber(text.substr(comma + 1), offset.dy)) {
        err << "tessary-cli resize-map: --offset must be DX,DY with two whole numbers from -"
            << kOffsetLimit << " to " << kOffsetLimit << ", not \"" << PrintableName(text)
            << "\".\n";
        return false;
    }
    return true;
}

bool ReadMapSize(const std::string& text, MapSize& size, std::ostream& err) {
    const std::size_t x = text.find_first_of("xX");
    std::uint32_t width = 0, height = 0;
    if (x == std::string::npos || !BoxNumber(text.substr(0, x), "256", width) ||
        !BoxNumber(text.substr(x + 1), "256", height) || width == 0 || height == 0) {
        err << "tessary-cli resize-map: --size must be WIDTHxHEIGHT, each a whole number from 1 "
               "to 256, not \""
            << PrintableName(text) << "\".\n";
        return false;
    }
    size = {width, height};
    return true;
}

// Everything the arguments say, before the map is read.
struct ResizeMapArgs {
    std::string source, target;
    MapResizeRequest request;
    std::optional<Anchor> anchor; // none when --offset gave the offset
    bool dryRun = false;
    bool json = false;
};

bool ReadArguments(const Args& args, ResizeMapArgs& read, std::ostream& err) {
    ParsedArgs parsed;
    if (!ParseArguments(kCommand, args, parsed, err)) {
        return false;
    }
    if (parsed.files.empty() || parsed.files.size() > 2 || parsed.files[0].empty()) {
        err << "tessary-cli resize-map: give one scenario file and, optionally, where to save "
               "it.\n";
        return false;
    }
    read.source = parsed.files[0];
    read.target = parsed.files.size() == 2 ? parsed.files[1] : read.source;
    read.dryRun = parsed.flags.count("--dry-run") != 0;
    read.json = parsed.flags.count("--json") != 0;
    const auto option = [&](const char* name) -> const std::string* {
        const auto found = parsed.options.find(name);
        return found == parsed.options.end() ? nullptr : &found->second;
    };

    const std::string* size = option("--size");
    if (!size) {
        err << "tessary-cli resize-map: give the new size with --size WIDTHxHEIGHT.\n";
        return false;
    }
    if (!ReadMapSize(*size, read.request.size, err) ||
        !ReadFillValues(kCommand, parsed, read.request.fill, err)) {
        return false;
    }
    if (const std::string* tile = option("--new-tile")) {
        std::uint32_t value = 0;
        if (!BoxNumber(*tile, "65535", value)) {
            err << "tessary-cli resize-map: --new-tile must be a whole number from 0 to 65535, "
                   "not \""
                << PrintableName(*tile) << "\".\n";
            return false;
        }
        read.request.newTile = static_cast<std::uint16_t>(value);
    }
    const std::string* anchor = option("--anchor");
    const std::string* offset = option("--offset");
    if (anchor && offset) {
        err << "tessary-cli resize-map: give either --anchor or --offset, not both.\n";
        return false;
    }
    if (offset) {
        return ReadOffset(*offset, read.request.offset, err);
    }
    read.anchor = anchor ? AnchorNamed(*anchor) : Anchor::TopLeft;
    if (!read.anchor) {
        err << "tessary-cli resize-map: --anchor must be top-left, top, top-right, left, centre, "
               "right, bottom-left, bottom or bottom-right, not \""
            << PrintableName(*anchor) << "\".\n";
        return false;
    }
    return true;
}

Json CountJson(const RecordCount& count) {
    Json object;
    object["kept"] = count.kept;
    object["removed"] = count.removed;
    return object;
}

void PrintJson(const ResizeMapArgs& args, const MapResizeReport& r, std::ostream& out) {
    Json report;
    PutName(report, "path", args.source);
    PutName(report, "target", args.target);
    report["dryRun"] = args.dryRun;
    report["width"] = r.to.width;
    report["height"] = r.to.height;
    report["oldWidth"] = r.from.width;
    report["oldHeight"] = r.from.height;
    report["offset"] = {r.offset.dx, r.offset.dy};
    report["units"] = CountJson(r.units);
    report["removedStartLocations"] = r.removedStartLocations;
    report["sprites"] = CountJson(r.sprites);
    report["doodads"] = CountJson(r.doodads);
    report["locations"] = {{"moved", r.locationsMoved}, {"cut", r.locationsCut}};
    report["isom"] = r.hasIsom;
    out << JsonLine(report) << "\n";
}

// The window's sentence on the first line, the command line's count of everything below it.
void PrintText(const ResizeMapArgs& args, const MapResizeReport& report, bool written,
               std::ostream& out) {
    if (args.dryRun) {
        out << "Would resize " << QuotedPath(args.source) << " (nothing was written).\n";
    } else if (!written) {
        out << NothingWrittenText(QuotedPath(args.target)) << ".\n";
    } else {
        out << MapResizedText(QuotedPath(args.target),
                              args.source == args.target ? "" : QuotedPath(args.source), report)
            << ".\n";
    }
    for (const std::string& line : ResizeReportLines(report)) {
        out << "  " << line << "\n";
    }
}

int Refused(const ResizeRefusal& refusal, std::ostream& err) {
    err << PrintableName(refusal.sentence) << "\n";
    return refusal.kind == ResizeRefusal::Kind::BadRequest ? kExitUsage : kExitFileError;
}

} // namespace

int RunResizeMap(CliContext& context, const Args& args, std::ostream& out, std::ostream& err) {
    ResizeMapArgs read;
    if (!ReadArguments(args, read, err)) {
        return kExitUsage;
    }
    // An offset given outright is judged before the map is read.
    if (!read.anchor) {
        if (const auto refusal = CheckResizeRequest(read.request, read.source)) {
            return Refused(*refusal, err);
        }
    }
    MapDocument doc(context.fs, context.mpq, read.source);
    doc.RefuseOutsideChanges(); // a write in place never undoes another program's work
    if (const Status loaded = doc.LoadScenario(); !loaded) {
        return FileError(loaded, err);
    }
    bool resized = false;
    try {
        if (read.anchor) {
            MapSize from;
            if (const auto refusal = ResizableSize(doc.Sects(), read.source, from)) {
                return Refused(*refusal, err);
            }
            read.request.offset = AnchorOffset(*read.anchor, from, read.request.size);
        }
        MapResizeReport report;
        if (const auto refusal = ResizeDocument(doc, read.request, report)) {
            return Refused(*refusal, err);
        }
        resized = true;
        // A target that already holds these very sections is left alone.
        bool written = false;
        if (!read.dryRun) {
            if (const Status status = doc.WriteChanges(read.target, written); !status) {
                return FileError(status, err);
            }
        }
        if (read.json) {
            PrintJson(read, report, out);
        } else {
            PrintText(read, report, written, out);
        }
    } catch (const std::bad_alloc&) {
        return FileError(
            resized ? NotEnoughMemoryToSave(read.target) : NotEnoughMemoryToOpen(read.source), err);
    }
    return kExitOk;
}

} // namespace tessary::cli
