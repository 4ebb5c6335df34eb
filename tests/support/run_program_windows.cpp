#include "support/run_program.h"

#include "platform/child_process.h"

namespace tessary::test {

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
    const std::string path = std::string(TESSARY_BIN_DIR) + "/" + program + ".exe";
    const ChildProcessResult run = RunChildProcess(path, args, ChildProcessLimits{});
    ProgramResult result;
    if (run.outcome == ChildProcessResult::Outcome::Exited) {
        result.exitStatus = run.exitCode;
    } else if (run.outcome == ChildProcessResult::Outcome::Signalled) {
        result.signal = run.signal;
    }
    result.out = run.standardOutput;
    result.err = run.standardError;
    return result;
}

} // namespace tessary::test
