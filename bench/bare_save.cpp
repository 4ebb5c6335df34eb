// tessary-bench-bare-save MAP: the bare one-process program that `tessary-cli save MAP` is timed
// against as a whole process: the archive library opens the archive and reads the scenario
// entry, then copies the archive, stores the entry again (implode) and renames the copy over the
// original. No helper process, no read-back, no flush.
//
// tessary-bench-bare-save --sync MAP does the same with the flushes a safe save needs (the copy
// and its folder), to show what of the distance the flushes are.
//
// tessary-bench-bare-save --largest prints the four largest real maps, one a line, for bench/run.

#include "bare_mpq.h"
#include "bench_support.h"
#include "interfaces/archive_control.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    using namespace tessary;
    const bool sync = argc == 3 && std::string(argv[1]) == "--sync";
    if (argc != 2 && !sync) {
        std::fputs("usage: tessary-bench-bare-save [--sync] MAP | --largest\n", stderr);
        return 2;
    }
    const std::string arg = argv[argc - 1];
    try {
        if (arg == "--largest") {
            for (const std::string& map : bench::LargestMaps()) {
                std::printf("%s\n", map.c_str());
            }
            return 0;
        }
        const std::string chunk = bench::BareReadEntry(arg, kScenarioEntry);
        bench::BareReplaceEntry(arg, kScenarioEntry, chunk, sync);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
