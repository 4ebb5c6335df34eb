#include "cli/cli.h"

#include "cli/cli_context.h"
#include "cli/command_table.h"
#include "platform/process/archive_control_process.h"
#include "platform/system_services.h"
#include "platform/terminal.h"
#include "tessary_version.h"
#include "text/printable_text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>

namespace tessary::cli {

namespace {

// A report that did not reach standard output (a full disk, a closed pipe) is a failure like any
// other file's: the script must not take the missing report for an empty one.
int CheckOutputWritten(const std::string& command, std::ostream& out, std::ostream& err,
                       int status) {
    errno = 0;
    const bool flushed = out.rdbuf() == nullptr || out.rdbuf()->pubsync() != -1;
    // Through the C library's buffer a failed write shows only in the stream's error mark.
    const bool markedFailed = &out == &std::cout && std::ferror(stdout) != 0;
    if (flushed && !out.fail() && !markedFailed) {
        return status;
    }
    const int error = errno;
    err << "tessary-cli" << (command.empty() ? "" : " ") << command
        << ": could not write to standard output"
        << (error != 0 && !flushed ? " (" + std::string(std::strerror(error)) + ")" : "")
        << "; what it should have shown is lost.\n";
    return status == kExitOk || status == kExitMisfit ? kExitFileError : status;
}

} // namespace

int Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (args.empty()) {
        PrintHelp(err);
        return kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(out);
        return CheckOutputWritten("", out, err, kExitOk);
    }
    if (args[0] == "--version") {
        out << "tessary-cli " << version::kText << "\n";
        return CheckOutputWritten("", out, err, kExitOk);
    }
    if (const CommandEntry* found = FindCommand(args[0])) {
        const CommandEntry& command = *found;
        const Args rest(args.begin() + 1, args.end());
        for (const std::string& arg : rest) {
            if (arg == "--") {
                break; // what follows are files, whatever their names
            }
            if (arg == "--help" || arg == "-h") {
                PrintCommandHelp(command, out);
                return CheckOutputWritten(command.name, out, err, kExitOk);
            }
        }
        const std::unique_ptr<FileSystem> fs = MakeSystemFileSystem();
        const std::unique_ptr<ProcessEnvironment> environment = MakeSystemEnvironment();
        ProcessArchiveControl mpq(
            ProcessArchiveControl::ArchiveHelperPath(environment->ApplicationFolder()));
        const std::unique_ptr<Registry> registry = MakeSystemRegistry();
        CliContext context{*fs, mpq};
        context.registry = registry.get();
        context.environment = environment.get();
        context.errorOnTerminal = &err == &std::cerr && StandardErrorIsTerminal();
        context.outputOnTerminal = &out == &std::cout && StandardOutputIsTerminal();
        try {
            return CheckOutputWritten(command.name, out, err, command.run(context, rest, out, err));
        } catch (const std::bad_alloc&) {
            // The commands name the file themselves; this is for memory that ran out elsewhere.
            err << "tessary-cli " << command.name << ": there is not enough memory to finish.\n";
            return kExitFileError;
        }
    }
    err << "tessary-cli: unknown command \"" << PrintableName(args[0])
        << "\". Try tessary-cli --help.\n";
    return kExitUsage;
}

int FileError(const Status& status, std::ostream& err) {
    err << PrintableName(status.reason()) << "\n";
    return kExitFileError;
}

std::string QuotedPath(const std::string& path) {
    return "\"" + PrintableName(path) + "\"";
}

} // namespace tessary::cli
