#pragma once

#include <string>

namespace tessary {

// A version as the About box shows it: the major number, a dot and the minor number in at
// least two digits; a revision other than 0 follows after a dot in at least four digits.
// 1.0.0 gives "1.00", 1.0.7 gives "1.00.0007".
std::string VersionText(int major, int minor, int revision);

} // namespace tessary
