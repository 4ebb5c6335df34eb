#pragma once

#include <string>

namespace tessary {

// When the desktop found no program for a file or an address: the sentence names it, so the
// user can open it by hand.
std::string NothingOpenedMessage(const std::string& target);

} // namespace tessary
