#pragma once

#include <string_view>

namespace tessary {

// Whether `name` ends in `ending`, with the ASCII letters of both compared in either case. Other
// bytes must match exactly: a name's bytes are UTF-8 or the system's code page, where folding a
// byte on its own could turn one letter into another.
bool EndsWithIgnoringCase(std::string_view name, std::string_view ending);

} // namespace tessary
