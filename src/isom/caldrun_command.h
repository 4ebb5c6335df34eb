#pragma once

#include "interfaces/program_starter.h"
#include "interfaces/status.h"

#include <string>

namespace tessary {

// The editor's command line: the editor path, one blank and the scenario's path, neither
// quoted, blanks inside either kept as they are.
std::string CaldrunCommandLine(const std::string& editorPath, const std::string& scenarioPath);

// What the starter receives to open the scenario in the editor.
ProgramCommand CaldrunProgramCommand(const std::string& editorPath,
                                     const std::string& scenarioPath);

// Starts the editor on the scenario without waiting for it. Nothing of the map window is
// touched; a failure carries a sentence naming the editor and the reason.
Status StartCaldrun(ProgramStarter& starter, const std::string& editorPath,
                    const std::string& scenarioPath);

} // namespace tessary
