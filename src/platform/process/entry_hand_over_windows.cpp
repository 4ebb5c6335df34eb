#include "platform/process/entry_hand_over.h"

#include "file_io/safe_write.h"
#include "interfaces/path_text.h"
#include "platform/win32_text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/windows_api.h"

namespace tessary {

namespace {

// Windows hands a child no numbered descriptor, so the hand-over is a temporary file that the
// child opens by name. It is deleted when this process closes it (or ends), and shared for
// deletion so the helper may open it all the same.
class WindowsEntryHandOver : public EntryHandOver {
public:
    WindowsEntryHandOver(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}
    ~WindowsEntryHandOver() override { ::CloseHandle(file_); }
    WindowsEntryHandOver(const WindowsEntryHandOver&) = delete;
    WindowsEntryHandOver& operator=(const WindowsEntryHandOver&) = delete;

    NativeHandle Handle() const override { return NoNativeHandle; }
    std::string ChildName() const override { return path_; }

    Status Take(std::size_t size, std::size_t limit, std::string& bytes) override {
        if (size > limit) {
            return Status::Fail("The archive helper handed over more data than any scenario holds");
        }
        LARGE_INTEGER length{};
        if (!::GetFileSizeEx(file_, &length)) {
            return Unreadable(LastWin32ErrorText());
        }
        // The file is used again from one run to the next, so only a helper that sized it to
        // exactly its answer can have written all of it.
        if (length.QuadPart < 0 || static_cast<unsigned long long>(length.QuadPart) != size) {
            return Status::Fail("The archive helper handed over other data than it announced");
        }
        LARGE_INTEGER start{};
        if (!::SetFilePointerEx(file_, start, nullptr, FILE_BEGIN)) {
            return Unreadable(LastWin32ErrorText());
        }
        std::string read(size, '\0');
        for (std::size_t done = 0; done < size;) {
            const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 24));
            DWORD got = 0;
            if (!::ReadFile(file_, read.data() + done, wanted, &got, nullptr)) {
                return Unreadable(LastWin32ErrorText());
            }
            if (got == 0) {
                return Unreadable("it ended early");
            }
            done += got;
        }
        bytes = std::move(read);
        return Status::Ok();
    }

    // Exactly the bytes given: the helper's side sizes the file to its answer in the same way.
    Status Give(std::string_view bytes) override {
        LARGE_INTEGER start{};
        if (!::SetFilePointerEx(file_, start, nullptr, FILE_BEGIN)) {
            return Unwritable(LastWin32ErrorText());
        }
        for (std::size_t done = 0; done < bytes.size();) {
            const DWORD wanted =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 24));
            DWORD put = 0;
            if (!::WriteFile(file_, bytes.data() + done, wanted, &put, nullptr)) {
                return Unwritable(LastWin32ErrorText());
            }
            if (put == 0) {
                return Unwritable("it is full");
            }
            done += put;
        }
        if (!::SetEndOfFile(file_)) {
            return Unwritable(LastWin32ErrorText());
        }
        return Status::Ok();
    }

private:
    HANDLE file_;
    std::string path_;
};

} // namespace

std::unique_ptr<EntryHandOver> EntryHandOver::Create(std::string& error) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        error = LastWin32ErrorText();
        return nullptr;
    }
    return CreateInFolder(Utf8FromWide(std::wstring(folder, length)), error);
}

std::unique_ptr<EntryHandOver> EntryHandOver::CreateInFolder(const std::string& folder,
                                                             std::string& error) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string path = JoinPath(folder, ".tessary-entry-" + RandomNameTag() + ".tmp");
        HANDLE file = ::CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return std::make_unique<WindowsEntryHandOver>(file, path);
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    error = LastWin32ErrorText();
    return nullptr;
}

EntryHandOverWriter::EntryHandOverWriter(const std::string& childName, std::size_t size,
                                         Access /*access: the file is always mapped here*/)
    : size_(size) {
    HANDLE file = ::CreateFileW(WideFromUtf8(childName).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("Cannot open the hand-over file: " + LastWin32ErrorText());
    }
    struct Close {
        HANDLE handle;
        ~Close() { ::CloseHandle(handle); }
    } closeFile{file};
    // Exactly `size` bytes: a mapping only ever makes a file longer.
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !::SetEndOfFile(file)) {
        throw std::runtime_error("Cannot size the hand-over file: " + LastWin32ErrorText());
    }
    if (size == 0) {
        return;
    }
    HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    if (mapping == nullptr) {
        throw std::runtime_error("Cannot map the hand-over file: " + LastWin32ErrorText());
    }
    data_ = ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size);
    ::CloseHandle(mapping);
    if (data_ == nullptr) {
        throw std::runtime_error("Cannot map the hand-over file: " + LastWin32ErrorText());
    }
}

EntryHandOverWriter::~EntryHandOverWriter() {
    if (data_ != nullptr) {
        ::UnmapViewOfFile(data_);
    }
}

void EntryHandOverWriter::Write(std::size_t at, const char* bytes, std::size_t count) {
    if (at > size_ || count > size_ - at) {
        throw std::runtime_error("The bytes to hand over do not fit the memory made for them");
    }
    if (count > 0) {
        std::memcpy(data() + at, bytes, count);
    }
}

EntryHandOverReader::EntryHandOverReader(const std::string& childName, std::size_t size)
    : size_(size) {
    HANDLE file = ::CreateFileW(WideFromUtf8(childName).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("Cannot open the handed-over data: " + LastWin32ErrorText());
    }
    struct Close {
        HANDLE handle;
        ~Close() { ::CloseHandle(handle); }
    } closeFile{file};
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(file, &length) || length.QuadPart < 0) {
        throw std::runtime_error("Cannot read the handed-over data: " + LastWin32ErrorText());
    }
    if (static_cast<unsigned long long>(length.QuadPart) < size) {
        throw std::runtime_error("The handed-over data is shorter than announced");
    }
    if (size == 0) {
        return; // an empty file cannot be mapped
    }
    HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) {
        throw std::runtime_error("Cannot map the handed-over data: " + LastWin32ErrorText());
    }
    data_ = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    ::CloseHandle(mapping);
    if (data_ == nullptr) {
        throw std::runtime_error("Cannot map the handed-over data: " + LastWin32ErrorText());
    }
}

EntryHandOverReader::~EntryHandOverReader() {
    if (data_ != nullptr) {
        ::UnmapViewOfFile(data_);
    }
}

} // namespace tessary
