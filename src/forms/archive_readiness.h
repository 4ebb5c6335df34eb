#pragma once

#include <cstdint>
#include <string>

namespace tessary {

// The sentence shown when the archive control cannot start, for its error code.
std::string ArchiveNotReadyMessage(std::int32_t code);

} // namespace tessary
