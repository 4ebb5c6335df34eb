#include "cli/argument_parser.h"
#include "cli/cli.h"
#include "cli/cli_context.h"

#include "isom/map_document.h"
#include "scenario/printable_text.h"
#include "terrain_view/map_terrain.h"

#include <cstdio>
#include <ostream>

namespace tessary::cli {

namespace {

struct SectionFit {
    bool present = false;
    std::uint64_t length = 0;
    std::uint64_t expected = 0;
    bool Fits() const { return present && length == expected; }
};

struct MapFit {
    std::string path;
    bool read = false;
    std::string failure;
    std::uint32_t width = 0, height = 0;
    bool hasDim = false;
    SectionFit isom, mtxm;
    bool Fits() const { return isom.Fits() && mtxm.Fits(); }
    // Only an ISOM section that no longer matches tiles which still fit the size is what
    // another editor's resize leaves behind; the repair cannot mend the other misfits.
    const char* Verdict() const {
        if (Fits()) {
            return "fits";
        }
        if (!hasDim) {
            return "has no \"DIM \" section, so its size is unknown";
        }
        if (!mtxm.Fits()) {
            return "its tiles do not fit its size (protected or damaged; the repair cannot mend "
                   "it)";
        }
        if (!isom.present) {
            return "has no ISOM section (the repair has nothing to put back)";
        }
        return "needs the repair";
    }
};

SectionFit FitOf(const MapDocument& doc, const std::string& name, std::uint64_t expected) {
    std::int32_t slot = 0;
    doc.FindSect(name, slot);
    return {slot != 0, slot != 0 ? doc.Sects().Slot(slot).Data.size() : 0, expected};
}

MapFit Check(CliContext& context, const std::string& path) {
    MapFit fit;
    fit.path = path;
    MapDocument doc(context.fs, context.mpq, path);
    if (const Status loaded = doc.LoadMap(); !loaded) {
        fit.failure = loaded.reason();
        return fit;
    }
    fit.read = true;
    std::int32_t dimSlot = 0;
    doc.FindSect("DIM ", dimSlot);
    fit.hasDim = dimSlot != 0;
    const MapTerrain terrain = TerrainOf(doc);
    fit.width = terrain.width;
    fit.height = terrain.height;
    fit.isom = FitOf(doc, "ISOM", IsomLengthFor(fit.width, fit.height));
    fit.mtxm = FitOf(doc, "MTXM", TileLengthFor(fit.width, fit.height));
    return fit;
}

std::string SectionText(const char* name, const SectionFit& s) {
    if (!s.present) {
        return std::string(name) + " missing";
    }
    std::string text =
        std::string(name) + " " + std::to_string(s.length) + (s.length == 1 ? " byte" : " bytes");
    if (!s.Fits()) {
        text += " (needs " + std::to_string(s.expected) + ")";
    }
    return text;
}

void PrintText(const MapFit& fit, std::ostream& out, std::ostream& err) {
    if (!fit.read) {
        out << PrintableName(fit.path) << ": could not be read\n";
        err << fit.failure << "\n";
        return;
    }
    out << PrintableName(fit.path) << ": " << fit.Verdict() << " (" << fit.width << " x "
        << fit.height << "; " << SectionText("ISOM", fit.isom) << ", "
        << SectionText("MTXM", fit.mtxm) << ")\n";
}

std::string JsonString(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            // One char per byte: bytes outside ASCII stand as the code points of the same value.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string JsonSection(const SectionFit& s) {
    return "{\"present\": " + std::string(s.present ? "true" : "false") +
           ", \"length\": " + std::to_string(s.length) +
           ", \"expected\": " + std::to_string(s.expected) +
           ", \"fits\": " + (s.Fits() ? "true" : "false") + "}";
}

void PrintJson(const MapFit& fit, std::ostream& out) {
    out << "  {\"file\": " << JsonString(fit.path);
    if (!fit.read) {
        out << ", \"read\": false, \"error\": " << JsonString(fit.failure) << "}";
        return;
    }
    out << ", \"read\": true, \"width\": " << fit.width << ", \"height\": " << fit.height
        << ", \"isom\": " << JsonSection(fit.isom) << ", \"mtxm\": " << JsonSection(fit.mtxm)
        << ", \"fits\": " << (fit.Fits() ? "true" : "false")
        << ", \"verdict\": " << JsonString(fit.Verdict()) << "}";
}

} // namespace

int RunCheck(CliContext& context, const Args& args, std::ostream& out, std::ostream& err) {
    ParsedArgs parsed;
    if (!ParseArguments("check", args, {}, parsed, err, {"--json"})) {
        return kExitUsage;
    }
    const bool json = parsed.flags.count("--json") != 0;
    const Args& files = parsed.files;
    if (files.empty()) {
        err << "tessary-cli check: give one or more scenario files.\n";
        return kExitUsage;
    }

    bool unreadable = false;
    bool misfit = false;
    if (json) {
        out << "[\n";
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const MapFit fit = Check(context, files[i]);
        unreadable = unreadable || !fit.read;
        misfit = misfit || (fit.read && !fit.Fits());
        if (json) {
            PrintJson(fit, out);
            out << (i + 1 < files.size() ? ",\n" : "\n");
        } else {
            PrintText(fit, out, err);
        }
    }
    if (json) {
        out << "]\n";
    }
    return unreadable ? kExitFileError : misfit ? kExitUsage : kExitOk;
}

} // namespace tessary::cli
