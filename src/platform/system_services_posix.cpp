#include "platform/system_services.h"

#include "platform/posix_process_environment.h"
#include "platform/program_starter_posix.h"
#include "platform/registry_file_store.h"
#include "platform/registry_store_path.h"

namespace tessary {

std::unique_ptr<FileSystem> MakeSystemFileSystem() {
    return std::make_unique<PosixFileSystem>();
}

std::unique_ptr<ProcessEnvironment> MakeSystemEnvironment() {
    return std::make_unique<PosixProcessEnvironment>();
}

std::unique_ptr<Registry> MakeSystemRegistry() {
    return std::make_unique<RegistryFileStore>(RegistryStorePath());
}

std::unique_ptr<ProgramStarter> MakeSystemProgramStarter() {
    return std::make_unique<PosixProgramStarter>();
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

} // namespace tessary
