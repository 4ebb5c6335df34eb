#include "windows/windows_test_kit.h"

#include "platform/system_services.h"
#include "interfaces/path_text.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace tessary::test {

std::string TestChildPath() {
    return JoinPath(MakeSystemEnvironment()->ApplicationFolder(), "tessary-test-child.exe");
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace tessary::test
