#include "platform/terminal.h"

#include "platform/windows_api.h"

namespace tessary {

namespace {

// A console, not a file or a pipe (which is also what a terminal emulator of another system
// gives a Windows program).
bool IsConsole(DWORD stream) {
    const HANDLE handle = ::GetStdHandle(stream);
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode) != 0;
}

} // namespace

bool StandardOutputIsTerminal() {
    return IsConsole(STD_OUTPUT_HANDLE);
}

bool StandardErrorIsTerminal() {
    return IsConsole(STD_ERROR_HANDLE);
}

} // namespace tessary
