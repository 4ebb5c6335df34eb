#pragma once

// The program starter of the platform the program is built for.
#ifdef _WIN32
#include "platform/program_starter_windows.h"
namespace tessary {
using SystemProgramStarter = WindowsProgramStarter;
}
#else
#include "platform/program_starter_posix.h"
namespace tessary {
using SystemProgramStarter = PosixProgramStarter;
}
#endif
