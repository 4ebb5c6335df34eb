#pragma once

#include "interfaces/registry.h"

#include <memory>

namespace tessary {

// The platform's registry: the Windows registry on Windows, the registry file elsewhere.
// Make it once, early at start-up, before the working folder moves.
std::unique_ptr<Registry> MakeSystemRegistry();

} // namespace tessary
