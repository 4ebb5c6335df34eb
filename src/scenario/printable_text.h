#pragma once

#include <string>
#include <string_view>

namespace tessary {

// Section names are raw bytes; anything unprintable is shown as an escape ("\x07", or "\u0007"
// in JSON, where quotes and backslashes are escaped too).
std::string Printable(std::string_view bytes, bool json);

// A file name, or a sentence holding one, as it can be shown on a terminal or in a message:
// control characters become "\x1b" and the like, so a name can neither end a line nor steer a
// terminal. Other bytes (UTF-8 names) stay as they are.
std::string PrintableName(std::string_view text);

} // namespace tessary
