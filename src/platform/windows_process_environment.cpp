#include "platform/windows_process_environment.h"

#include "platform/win32_text.h"

#include "platform/windows_api.h"

#include <cctype>
#include <direct.h>

namespace tessary {

std::string WindowsProcessEnvironment::ApplicationFolder() const {
    // Paths may be longer than MAX_PATH; grow the buffer until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return WorkingFolder();
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? WorkingFolder() : Utf8FromWide(path.substr(0, slash));
}

std::string WindowsProcessEnvironment::WorkingFolder() const {
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) {
        return {};
    }
    std::wstring folder(needed, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(needed, folder.data());
    folder.resize(length < needed ? length : 0);
    return Utf8FromWide(folder);
}

Status WindowsProcessEnvironment::ChangeFolder(const std::string& folder) {
    if (folder.empty()) {
        return Status::Fail("no folder was given");
    }
    if (!::SetCurrentDirectoryW(WideFromUtf8(folder).c_str())) {
        return Status::Fail(LastWin32ErrorText());
    }
    return Status::Ok();
}

void WindowsProcessEnvironment::ChangeDrive(char drive) {
    const int letter = std::toupper(static_cast<unsigned char>(drive));
    if (letter >= 'A' && letter <= 'Z') {
        ::_chdrive(letter - 'A' + 1);
    }
}

} // namespace tessary
