#pragma once

#include <string>

namespace tessary {

// Paths and texts are UTF-8 inside the program; the wide Windows calls take UTF-16.
// Bytes that are not UTF-8 are replaced, never dropped silently into another path.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

// The system's sentence for a Win32 error code (FormatMessage), without the closing full stop,
// or "Error N" when the system has none.
std::string Win32ErrorText(unsigned long error);

// Win32ErrorText(GetLastError()).
std::string LastWin32ErrorText();

// The text FormatMessageW put into a buffer it allocated, without its closing line break and full
// stop; frees the buffer.
std::wstring TakeFormattedMessage(wchar_t* buffer, unsigned long length);

} // namespace tessary
