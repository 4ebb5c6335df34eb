// The floor of `tessary-cli check` over a folder: one thread, one process, the archive library
// called in-process on every map in turn (opened read-only, the scenario entry read, the
// sections split), a raw chunk file read whole. Nothing is isolated and nothing is printed
// but the count, so no real product can beat it on one core.
//
//   tessary-bench-bare-check-loop FOLDER...

#include "bare_mpq.h"
#include "interfaces/archive_control.h"
#include "map_check/map_walk.h"
#include "platform/system_services.h"
#include "scenario/mpq_header.h"
#include "scenario/section_list.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace tessary;
    const std::unique_ptr<FileSystem> fs = MakeSystemFileSystem();
    const std::vector<FoundMap> maps =
        FindMaps(*fs, std::vector<std::string>(argv + 1, argv + argc));
    std::size_t read = 0, sections = 0;
    for (const FoundMap& map : maps) {
        try {
            std::string bytes;
            if (FindMpqHeader(*fs, map.path) >= 0) {
                bytes = bench::BareReadEntry(map.path, kScenarioEntry);
            } else {
                std::ifstream file(map.path, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(file), {});
            }
            SectionList list;
            list.SplitSects(std::move(bytes));
            sections += static_cast<std::size_t>(list.SlotCount() - 1);
            ++read;
        } catch (const std::exception&) {
            // A map the library refuses counts as checked, as `check` reports it and goes on.
        }
    }
    std::printf("%zu of %zu maps read, %zu sections\n", read, maps.size(), sections);
    return 0;
}
