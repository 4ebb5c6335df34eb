#include "cli/edit_commands.h"

#include "cli/cli.h"
#include "isom/map_document.h"
#include "isom/number_box_rules.h"
#include "scenario/printable_text.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace tessary::cli {

namespace {

const std::string kIsom = "ISOM";
const std::string kDim = "DIM ";
constexpr std::int32_t kMaxBoxSize = 256;

using Args = std::vector<std::string>;

struct ParsedArgs {
    Args files;
    std::map<std::string, std::string> options; // "--name" -> its value
    std::set<std::string> flags;                // "--name" options that take no value
};

// Splits file arguments from "--name VALUE" and "--name=VALUE" options of the allowed names;
// "--" ends the options.
bool Parse(const std::string& command, const Args& args, const std::vector<std::string>& allowed,
           ParsedArgs& parsed, std::ostream& err, const std::vector<std::string>& flags = {}) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            parsed.flags.insert(arg);
            continue;
        }
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
            err << "tessary-cli " << command << ": " << name << " takes no value.\n";
            return false;
        }
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            err << "tessary-cli " << command << ": unknown option \"" << PrintableName(name)
                << "\". Try tessary-cli " << command << " --help.\n";
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            err << "tessary-cli " << command << ": " << name << " needs a value.\n";
            return false;
        }
        if (!parsed.options.emplace(name, value).second) {
            err << "tessary-cli " << command << ": " << name << " is given more than once.\n";
            return false;
        }
    }
    return true;
}

// A value as a box would take it: decimal digits only (leading zeros allowed), not above the
// limit, compared as digit strings so that no length of input can overflow.
bool BoxNumber(const std::string& text, const std::string& limit, std::uint32_t& value) {
    if (text.empty() || DigitsOnly(text).size() != text.size() ||
        CompareDigitValues(text, limit) > 0) {
        return false;
    }
    value = DigitValue(text);
    return true;
}

bool SplitPair(const std::string& text, const std::string& separators, std::string& first,
               std::string& second) {
    const std::size_t at = text.find_first_of(separators);
    if (at == std::string::npos) {
        return false;
    }
    first = text.substr(0, at);
    second = text.substr(at + 1);
    return true;
}

bool ReadFillValues(const std::string& command, const ParsedArgs& parsed, IsomEditParams& params,
                    std::ostream& err) {
    const std::pair<const char*, std::uint32_t*> boxes[] = {
        {"--tile", &params.tile},
        {"--tile-flags", &params.tileFlags},
        {"--border", &params.border},
        {"--border-flags", &params.borderFlags}};
    for (const auto& [name, value] : boxes) {
        const auto found = parsed.options.find(name);
        if (found != parsed.options.end() && !BoxNumber(found->second, "15", *value)) {
            err << "tessary-cli " << command << ": " << name
                << " must be a whole number from 0 to 15, not \"" << found->second << "\".\n";
            return false;
        }
    }
    return true;
}

// --size WxH, each from 0 to 256; the texts are kept as the limits of --place-at.
bool ReadSize(const std::string& command, const std::string& text, IsomEditParams& params,
              std::string& widthText, std::string& heightText, std::ostream& err) {
    const std::string limit = std::to_string(kMaxBoxSize);
    if (!SplitPair(text, "xX", widthText, heightText) ||
        !BoxNumber(widthText, limit, params.newWidth) ||
        !BoxNumber(heightText, limit, params.newHeight)) {
        err << "tessary-cli " << command
            << ": --size must be WIDTHxHEIGHT, each a whole number from 0 to 256, not \"" << text
            << "\".\n";
        return false;
    }
    return true;
}

// An offset pair X,Y of two digit strings.
bool SplitOffsets(const std::string& command, const std::string& name, const std::string& text,
                  std::string& xText, std::string& yText, std::ostream& err) {
    const auto isNumber = [](const std::string& t) {
        return !t.empty() && DigitsOnly(t).size() == t.size();
    };
    if (!SplitPair(text, ",", xText, yText) || !isNumber(xText) || !isNumber(yText)) {
        err << "tessary-cli " << command << ": " << name
            << " must be X,Y with two whole numbers, not \"" << text << "\".\n";
        return false;
    }
    return true;
}

// Both parts of an offset pair within the limits (digit texts) of the boxes they stand for.
bool LimitOffsets(const std::string& command, const std::string& name, const std::string& xText,
                  const std::string& yText, const std::string& xLimit, const std::string& yLimit,
                  const std::string& whose, std::uint32_t& x, std::uint32_t& y, std::ostream& err) {
    if (!BoxNumber(xText, xLimit, x)) {
        err << "tessary-cli " << command << ": " << name << " X must be from 0 to " << whose
            << " width " << xLimit << ", not " << xText << ".\n";
        return false;
    }
    if (!BoxNumber(yText, yLimit, y)) {
        err << "tessary-cli " << command << ": " << name << " Y must be from 0 to " << whose
            << " height " << yLimit << ", not " << yText << ".\n";
        return false;
    }
    return true;
}

bool HasSection(const MapDocument& doc, const std::string& name) {
    std::int32_t slot = 0;
    doc.FindSect(name, slot);
    return slot != 0;
}

std::size_t IsomLength(const MapDocument& doc) {
    std::int32_t slot = 0;
    doc.FindSect(kIsom, slot);
    return doc.Sects().Slot(slot).Data.size();
}

int FileError(const Status& status, std::ostream& err) {
    err << PrintableName(status.reason()) << "\n";
    return kExitFileError;
}

const std::vector<std::string> kFillOptions = {"--tile", "--tile-flags", "--border",
                                               "--border-flags"};

std::vector<std::string> WithFillOptions(std::vector<std::string> names) {
    names.insert(names.end(), kFillOptions.begin(), kFillOptions.end());
    return names;
}

} // namespace

int RunFill(FileSystem& fs, ArchiveControl& mpq, const Args& args, std::ostream& out,
            std::ostream& err) {
    ParsedArgs parsed;
    if (!Parse("fill", args, kFillOptions, parsed, err)) {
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
    MapDocument doc(fs, mpq, source);
    if (const Status loaded = doc.LoadMap(); !loaded) {
        return FileError(loaded, err);
    }
    const std::string target = parsed.files.size() == 2 ? parsed.files[1] : source;
    doc.SetCaption(target);
    if (const Status saved = doc.SaveMap(params); !saved) {
        return FileError(saved, err);
    }
    if (HasSection(doc, kIsom)) {
        out << "Filled the ISOM section (" << IsomLength(doc) << " bytes) and saved \""
            << PrintableName(target) << "\".\n";
    } else {
        out << "\"" << PrintableName(source) << "\" has no ISOM section; saved \""
            << PrintableName(target) << "\" with its sections unchanged.\n";
    }
    return kExitOk;
}

int RunResize(FileSystem& fs, ArchiveControl& mpq, const Args& args, std::ostream& out,
              std::ostream& err) {
    ParsedArgs parsed;
    if (!Parse("resize", args, WithFillOptions({"--size", "--read-from", "--place-at"}), parsed,
               err)) {
        return kExitUsage;
    }
    if (parsed.files.empty() || parsed.files.size() > 2) {
        err << "tessary-cli resize: give one scenario file and, optionally, where to save it.\n";
        return kExitUsage;
    }
    const auto size = parsed.options.find("--size");
    if (size == parsed.options.end()) {
        err << "tessary-cli resize: give the new size with --size WIDTHxHEIGHT.\n";
        return kExitUsage;
    }
    IsomEditParams params;
    std::string widthText, heightText;
    if (!ReadSize("resize", size->second, params, widthText, heightText, err) ||
        !ReadFillValues("resize", parsed, params, err)) {
        return kExitUsage;
    }
    const auto placeAt = parsed.options.find("--place-at");
    std::string x2, y2;
    if (placeAt != parsed.options.end() &&
        (!SplitOffsets("resize", "--place-at", placeAt->second, x2, y2, err) ||
         !LimitOffsets("resize", "--place-at", x2, y2, widthText, heightText, "the new",
                       params.placeAtX, params.placeAtY, err))) {
        return kExitUsage;
    }
    // The read offsets are limited by the map's own size, so their form is checked before the
    // map is read and their values after.
    const auto readFrom = parsed.options.find("--read-from");
    std::string x1, y1;
    if (readFrom != parsed.options.end() &&
        !SplitOffsets("resize", "--read-from", readFrom->second, x1, y1, err)) {
        return kExitUsage;
    }

    const std::string& source = parsed.files[0];
    MapDocument doc(fs, mpq, source);
    if (const Status loaded = doc.LoadMap(); !loaded) {
        return FileError(loaded, err);
    }
    if (readFrom != parsed.options.end() &&
        !LimitOffsets("resize", "--read-from", x1, y1, std::to_string(doc.MapWid),
                      std::to_string(doc.MapHei), "the map's", params.readFromX, params.readFromY,
                      err)) {
        return kExitUsage;
    }
    const IsomLayout before = doc.Layout();
    const std::string target = parsed.files.size() == 2 ? parsed.files[1] : source;
    doc.SetCaption(target);
    if (const Status saved = doc.SaveMap(params); !saved) {
        return FileError(saved, err);
    }
    if (!HasSection(doc, kIsom)) {
        out << "\"" << PrintableName(source) << "\" has no ISOM section; saved \""
            << PrintableName(target) << "\" with its sections unchanged.\n";
    } else if (before.width == doc.Layout().width && before.height == doc.Layout().height) {
        out << "The size is the map's own; saved \"" << PrintableName(target)
            << "\" with the ISOM section unchanged.\n";
    } else {
        out << "Resized the ISOM section from " << before.width << "x" << before.height << " to "
            << doc.Layout().width << "x" << doc.Layout().height << " (" << IsomLength(doc)
            << " bytes) and saved \"" << PrintableName(target) << "\".\n";
    }
    return kExitOk;
}

int RunRepair(FileSystem& fs, ArchiveControl& mpq, const Args& args, std::ostream& out,
              std::ostream& err) {
    ParsedArgs parsed;
    if (!Parse("repair", args, WithFillOptions({"--size"}), parsed, err, {"--fill"})) {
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

    MapDocument doc(fs, mpq, original);
    if (const Status loaded = doc.LoadMap(); !loaded) {
        return FileError(loaded, err);
    }
    if (!params.fill && size == parsed.options.end()) {
        // By default the size the other editor gave the map, as its boxes would show it.
        MapDocument other(fs, mpq, resized);
        if (const Status loaded = other.LoadMap(); !loaded) {
            return FileError(loaded, err);
        }
        if (!HasSection(other, kDim)) {
            err << "tessary-cli repair: \"" << PrintableName(resized)
                << "\" has no \"DIM \" section to take the new size from; give it with --size "
                   "WIDTHxHEIGHT.\n";
            return kExitUsage;
        }
        params.newWidth = static_cast<std::uint32_t>(std::min(other.MapWid, kMaxBoxSize));
        params.newHeight = static_cast<std::uint32_t>(std::min(other.MapHei, kMaxBoxSize));
    }

    const bool holdsIsom = HasSection(doc, kIsom);
    const IsomLayout before = doc.Layout();
    const Status saved = doc.Repair(params, resized, target);
    if (!saved) {
        return FileError(saved, err);
    }
    if (holdsIsom && params.fill) {
        out << "Put the ISOM section of \"" << PrintableName(original) << "\", filled ("
            << IsomLength(doc) << " bytes), into the sections of \"" << PrintableName(resized)
            << "\" and saved \"" << PrintableName(target) << "\".\n";
    } else if (holdsIsom) {
        out << "Put the ISOM section of \"" << PrintableName(original) << "\" (" << before.width
            << "x" << before.height << "), resized to " << doc.Layout().width << "x"
            << doc.Layout().height << ", into the sections of \"" << PrintableName(resized)
            << "\" and saved \"" << PrintableName(target) << "\".\n";
    } else {
        out << "\"" << PrintableName(original) << "\" has no ISOM section; saved \""
            << PrintableName(target) << "\" with the sections of \"" << PrintableName(resized)
            << "\" unchanged.\n";
    }
    return kExitOk;
}

bool ParseEditOptions(const std::string& command, const Args& args,
                      const std::vector<std::string>& ownOptions, EditOptions& parsed,
                      std::ostream& err) {
    // --fill is a switch without a value, so it is taken out before the options are split.
    Args rest;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--fill") {
            parsed.params.fill = true;
            continue;
        }
        optionsEnded = optionsEnded || arg == "--";
        rest.push_back(arg);
    }
    std::vector<std::string> allowed = WithFillOptions({"--size", "--read-from", "--place-at"});
    allowed.insert(allowed.end(), ownOptions.begin(), ownOptions.end());
    ParsedArgs split;
    if (!Parse(command, rest, allowed, split, err) ||
        !ReadFillValues(command, split, parsed.params, err)) {
        return false;
    }
    parsed.files = split.files;
    std::string widthText, heightText;
    if (const auto size = split.options.find("--size"); size != split.options.end()) {
        if (!ReadSize(command, size->second, parsed.params, widthText, heightText, err)) {
            return false;
        }
        parsed.sized = true;
    }
    if (const auto placeAt = split.options.find("--place-at"); placeAt != split.options.end()) {
        std::string x2, y2;
        if (!SplitOffsets(command, "--place-at", placeAt->second, x2, y2, err)) {
            return false;
        }
        if (!parsed.sized) {
            err << "tessary-cli " << command << ": --place-at needs --size.\n";
            return false;
        }
        if (!LimitOffsets(command, "--place-at", x2, y2, widthText, heightText, "the new",
                          parsed.params.placeAtX, parsed.params.placeAtY, err)) {
            return false;
        }
    }
    if (const auto readFrom = split.options.find("--read-from"); readFrom != split.options.end()) {
        if (!SplitOffsets(command, "--read-from", readFrom->second, parsed.readFromX,
                          parsed.readFromY, err)) {
            return false;
        }
        parsed.readFrom = true;
    }
    for (const std::string& name : ownOptions) {
        if (const auto found = split.options.find(name); found != split.options.end()) {
            parsed.options.emplace(name, found->second);
        }
    }
    return true;
}

bool FinishEditOptions(const std::string& command, const MapDocument& doc, EditOptions& parsed,
                       std::ostream& err) {
    if (!parsed.sized) {
        // As the boxes show the map's size after an open: at most 256 each.
        parsed.params.newWidth = static_cast<std::uint32_t>(std::min(doc.MapWid, kMaxBoxSize));
        parsed.params.newHeight = static_cast<std::uint32_t>(std::min(doc.MapHei, kMaxBoxSize));
    }
    return !parsed.readFrom ||
           LimitOffsets(command, "--read-from", parsed.readFromX, parsed.readFromY,
                        std::to_string(doc.MapWid), std::to_string(doc.MapHei), "the map's",
                        parsed.params.readFromX, parsed.params.readFromY, err);
}

} // namespace tessary::cli
