#include "isom/caldrun_command.h"

namespace tessary {

std::string CaldrunCommandLine(const std::string& editorPath, const std::string& scenarioPath) {
    return editorPath + " " + scenarioPath;
}

ProgramCommand CaldrunProgramCommand(const std::string& editorPath,
                                     const std::string& scenarioPath) {
    return ProgramCommand{editorPath, {scenarioPath}, CaldrunCommandLine(editorPath, scenarioPath)};
}

Status StartCaldrun(ProgramStarter& starter, const std::string& editorPath,
                    const std::string& scenarioPath) {
    Status started = starter.Start(CaldrunProgramCommand(editorPath, scenarioPath));
    if (started) {
        return started;
    }
    return Status::Fail("Could not start the editor \"" + editorPath + "\" on \"" + scenarioPath +
                        "\": " + started.reason() + ". The map was left as it was.");
}

} // namespace tessary
