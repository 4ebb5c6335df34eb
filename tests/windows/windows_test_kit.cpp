/*
 * Builds UTF-8 paths for the tests: the child program's from the application folder, and a
 * filesystem path's by copying its char8_t text byte by byte.
 */
#include "windows/windows_test_kit.h"

#include "interfaces/path_text.h"
#include "platform/system_services.h"

#include "platform/windows_api.h"

namespace tessary::test {

std::string TestChildPath() {
    return JoinPath(MakeSystemEnvironment()->ApplicationFolder(), "tessary-test-child.exe");
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace tessary::test
