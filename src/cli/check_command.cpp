#include "cli/argument_parser.h"
#include "cli/batch_run.h"
#include "cli/cli.h"
#include "cli/cli_context.h"

#include "map_check/checked_map.h"
#include "map_check/edit_report.h"
#include "scenario/printable_text.h"

#include <cstdio>
#include <ostream>

namespace tessary::cli {

namespace {

void PrintText(const CheckedMap& checked, std::ostream& out, std::ostream& err) {
    if (!checked.read) {
        out << PrintableName(checked.path) << ": " << kUnreadableVerdict << "\n";
        err << checked.failure << "\n";
        return;
    }
    if (!checked.scenario) {
        out << PrintableName(checked.path) << ": " << kNotAScenarioVerdict << "\n";
        err << PrintableName(checked.failure) << "\n";
        return;
    }
    out << PrintableName(checked.path) << ": " << FitSummary(checked.fit) << "\n";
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

void PrintJson(const CheckedMap& checked, std::ostream& out) {
    out << "  {\"file\": " << JsonString(checked.path);
    if (!checked.read) {
        out << ", \"read\": false, \"error\": " << JsonString(checked.failure) << "}";
        return;
    }
    if (!checked.scenario) {
        out << ", \"read\": true, \"scenario\": false, \"error\": " << JsonString(checked.failure)
            << "}";
        return;
    }
    const MapFit& fit = checked.fit;
    out << ", \"read\": true, \"width\": " << fit.width << ", \"height\": " << fit.height
        << ", \"isom\": " << JsonSection(fit.isom) << ", \"mtxm\": " << JsonSection(fit.mtxm)
        << ", \"fits\": " << (fit.Fits() ? "true" : "false")
        << ", \"verdict\": " << JsonString(fit.Verdict()) << "}";
}

} // namespace

int RunCheck(CliContext& context, const Args& args, std::ostream& out, std::ostream& err) {
    ParsedArgs parsed;
    std::size_t jobs = 0;
    if (!ParseArguments("check", args, {kJobsOption}, parsed, err, {"--json"}) ||
        !ReadJobs("check", parsed, jobs, err)) {
        return kExitUsage;
    }
    const bool json = parsed.flags.count("--json") != 0;
    if (parsed.files.empty()) {
        err << "tessary-cli check: give one or more scenario files or folders.\n";
        return kExitUsage;
    }
    const std::vector<FoundMap> maps = FindBatchMaps("check", context, parsed.files, err);

    bool unreadable = false;
    bool misfit = false;
    if (json) {
        out << "[\n";
    }
    std::vector<CheckedMap> results(maps.size());
    RunInOrder(
        context, maps.size(), jobs,
        [&](std::size_t i, CliContext& worker) {
            results[i] = Check(worker.fs, worker.mpq, maps[i]);
        },
        [&](std::size_t i, std::ostream& mapOut, std::ostream& mapErr) {
            const CheckedMap& checked = results[i];
            unreadable = unreadable || !checked.read || !checked.scenario;
            misfit = misfit || (checked.read && !checked.fit.Fits());
            if (json) {
                PrintJson(checked, mapOut);
                mapOut << (i + 1 < maps.size() ? ",\n" : "\n");
            } else {
                PrintText(checked, mapOut, mapErr);
            }
        },
        out, err);
    if (json) {
        out << "]\n";
    }
    return unreadable ? kExitFileError : misfit ? kExitUsage : kExitOk;
}

} // namespace tessary::cli
