#pragma once

namespace tessary {

// Whether the program's standard output or standard error is a terminal that a person watches
// (a progress line is for them, never for a file or a pipe).
bool StandardOutputIsTerminal();
bool StandardErrorIsTerminal();

} // namespace tessary
