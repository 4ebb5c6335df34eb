#pragma once

#include "settings/registry.h"

#include <string>

namespace tessary {

// The editor the user chose in the Options dialog ("Caldrun" under the settings key), or
// Caldrun beside our own executable when none is stored.
std::string CaldrunEditorPath(Registry& registry, const std::string& applicationFolder);

} // namespace tessary
