#include "support/archive_entries.h"

#include "interfaces/archive_control.h"

#include <StormLib.h>

#include <utility>

namespace tessary::test {

namespace {

Status Failed(const std::string& what, const std::string& archive) {
    return Status::Fail(what + " " + archive + " (archive library error " +
                        std::to_string(GetLastError()) + ")");
}

class OpenArchive {
public:
    explicit OpenArchive(const std::string& path) {
        // Opened as the product opens a scenario archive to read it, but with its list file,
        // which gives the entries their names.
        if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_FORCE_MPQ_V1 | MPQ_OPEN_READ_ONLY,
                              &handle_)) {
            handle_ = nullptr;
        }
    }
    ~OpenArchive() {
        if (handle_ != nullptr) {
            SFileCloseArchive(handle_);
        }
    }
    OpenArchive(const OpenArchive&) = delete;
    OpenArchive& operator=(const OpenArchive&) = delete;

    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

// Opening an entry by its name makes the library learn the name, so the walk shows the entry
// under it even when the list file leaves it out.
void LearnName(HANDLE archive, const char* name) {
    HANDLE entry = nullptr;
    if (SFileOpenFileEx(archive, name, SFILE_OPEN_FROM_MPQ, &entry)) {
        SFileCloseFile(entry);
    }
}

} // namespace

Status ListArchiveEntries(const std::string& archive, std::vector<ArchiveEntryInfo>& entries) {
    const OpenArchive mpq(archive);
    if (mpq.handle() == nullptr) {
        return Failed("Cannot open the archive", archive);
    }
    LearnName(mpq.handle(), kScenarioEntry);
    std::vector<ArchiveEntryInfo> found;
    SFILE_FIND_DATA data{};
    HANDLE search = SFileFindFirstFile(mpq.handle(), "*", &data, nullptr);
    if (search == nullptr) {
        if (GetLastError() == ERROR_NO_MORE_FILES) {
            entries.clear();
            return Status::Ok();
        }
        return Failed("Cannot list the entries of the archive", archive);
    }
    do {
        found.push_back(
            {data.cFileName, data.dwFileSize, data.dwCompSize, data.dwFileFlags, data.lcLocale});
    } while (SFileFindNextFile(search, &data));
    const DWORD ended = GetLastError();
    SFileFindClose(search);
    if (ended != ERROR_NO_MORE_FILES) {
        SetLastError(ended);
        return Failed("Cannot list the entries of the archive", archive);
    }
    entries = std::move(found);
    return Status::Ok();
}

} // namespace tessary::test
