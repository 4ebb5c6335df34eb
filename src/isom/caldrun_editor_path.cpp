#include "isom/caldrun_editor_path.h"

#include "isom/caldrun_command.h"
#include "settings/reg_access.h"

namespace tessary {

std::string CaldrunEditorPath(Registry& registry, const std::string& applicationFolder) {
    return GetRegValue(registry, std::string(SettingsKey) + "Caldrun",
                       DefaultCaldrunPath(applicationFolder));
}

} // namespace tessary
