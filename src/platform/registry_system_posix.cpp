#include "platform/registry_system.h"

#include "platform/registry_file_store.h"
#include "platform/registry_store_path.h"

namespace tessary {

std::unique_ptr<Registry> MakeSystemRegistry() {
    return std::make_unique<RegistryFileStore>(RegistryStorePath());
}

} // namespace tessary
