#include "cli/cli.h"
#include "cli/cli_context.h"

#include "scenario/out_of_memory.h"
#include "scenario/scenario_io.h"

#include <new>
#include <ostream>

namespace tessary::cli {

int RunSave(CliContext& context, const Args& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args.size() > 2 || args[0].empty() || args[0][0] == '-') {
        err << "tessary-cli save: give one scenario file and, optionally, where to save it.\n";
        return ExitUsage;
    }
    const std::string& source = args[0];
    const std::string& target = args.size() == 2 ? args[1] : source;
    SectionList sects;
    bool read = false;
    try {
        const ReadResult reading = ReadSects(context.fs, context.mpq, source, sects);
        if (reading.outcome != ReadOutcome::Read) {
            err << reading.status.reason() << "\n";
            return ExitFileError;
        }
        read = true;
        if (const Status written = WriteSects(context.fs, context.mpq, target, sects); !written) {
            err << written.reason() << "\n";
            return ExitFileError;
        }
    } catch (const std::bad_alloc&) {
        err << (read ? NotEnoughMemoryToSave(target) : NotEnoughMemoryToOpen(source)).reason()
            << "\n";
        return ExitFileError;
    }
    out << "Saved \"" << target << "\".\n";
    return ExitOk;
}

} // namespace tessary::cli
