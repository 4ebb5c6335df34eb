#include "support/archive_entries.h"

#include "support/run_program.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace tessary::test {

namespace {

bool ParseNumber(std::string_view text, bool hex, std::uint32_t& value) {
    if (hex) {
        if (text.size() < 3 || text.substr(0, 2) != "0x") {
            return false;
        }
        text.remove_prefix(2);
    }
    const auto end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, hex ? 16 : 10);
    return error == std::errc() && stop == end;
}

// One line of the listing: size, compressed size, flags, locale and name, separated by tabs.
bool ParseEntryLine(std::string_view line, ArchiveEntryInfo& entry) {
    std::string_view fields[4];
    for (auto& field : fields) {
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos) {
            return false;
        }
        field = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    entry.name = std::string(line);
    return ParseNumber(fields[0], false, entry.size) &&
           ParseNumber(fields[1], false, entry.compressedSize) &&
           ParseNumber(fields[2], true, entry.flags) && ParseNumber(fields[3], true, entry.locale);
}

} // namespace

Status ListArchiveEntries(const std::string& archive, std::vector<ArchiveEntryInfo>& entries) {
    const ProgramResult run = RunProgram("tessary-test-list-entries", {archive});
    if (run.exitStatus != 0) {
        return Status::Fail("The entries of " + archive + " cannot be listed (exit status " +
                            std::to_string(run.exitStatus) + ", signal " +
                            std::to_string(run.signal) + "): " + run.err);
    }
    std::vector<ArchiveEntryInfo> listed;
    std::string_view rest = run.out;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        ArchiveEntryInfo entry;
        if (end == std::string_view::npos || !ParseEntryLine(rest.substr(0, end), entry)) {
            return Status::Fail("The listing of " + archive + " is not understood: " + run.out);
        }
        listed.push_back(std::move(entry));
        rest.remove_prefix(end + 1);
    }
    entries = std::move(listed);
    return Status::Ok();
}

} // namespace tessary::test
