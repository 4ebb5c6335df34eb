#include "archive_helper/mpq_archive.h"

#include "interfaces/chunk_limit.h"

#include <StormLib.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <utility>

namespace tessary::helper {

namespace {

// Entries are read in pieces of this size, so reading never holds a whole entry in memory.
constexpr DWORD kReadPieceSize = 64 * 1024;
// Read into place, an entry is read in pieces of whole sectors: the library takes each piece's
// stored sectors with one read into a buffer of its own and inflates each sector straight into
// place. Below the allocator's threshold for fresh mappings that buffer comes from the heap and
// is used again by the next piece, where a buffer for the whole entry would cost a fresh helper
// a page fault for every page of it and an unmap at the end (a tileset's files took half as
// long again).
constexpr DWORD kPlacedPieceSize = 64 * 1024;
constexpr DWORD kNewArchiveFileCount = 1024;

// The library reports its own codes beside the system's error numbers.
std::string ErrorText(DWORD code) {
    switch (code) {
    case ERROR_BAD_FORMAT:
        return "the file is not a valid MPQ archive";
    case ERROR_HANDLE_EOF:
        return "the data ends before its declared length";
    case ERROR_CAN_NOT_COMPLETE:
        return "the archive library could not complete the operation";
    case ERROR_FILE_CORRUPT:
        return "the archive is damaged";
    case ERROR_AVI_FILE:
        return "the file is a video, not an MPQ archive";
    case ERROR_UNKNOWN_FILE_KEY:
        return "the entry's encryption key cannot be found";
    case ERROR_CHECKSUM_ERROR:
        return "a checksum of the entry does not match";
    case ERROR_INTERNAL_FILE:
        return "the entry is one of the archive's own files";
    case ERROR_FILE_INCOMPLETE:
        return "part of the entry is missing";
    case ERROR_MARKED_FOR_DELETE:
        return "the entry is marked as deleted";
    case ERROR_UNKNOWN_FILE_NAMES:
        return "the names of some entries are unknown";
    default:
        break;
    }
    if (code == ERROR_SUCCESS) {
        return "the archive library gave no reason";
    }
    return std::strerror(static_cast<int>(code));
}

[[noreturn]] void Fail(const std::string& what) {
    throw ArchiveFailure(what + ": " + ErrorText(GetLastError()));
}

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

class OpenEntry {
public:
    OpenEntry(HANDLE archive, const std::string& name) : name_(name) {
        if (!SFileOpenFileEx(archive, name.c_str(), SFILE_OPEN_FROM_MPQ, &handle_)) {
            Fail("Cannot open the entry " + Quoted(name));
        }
    }
    ~OpenEntry() { SFileCloseFile(handle_); }
    OpenEntry(const OpenEntry&) = delete;
    OpenEntry& operator=(const OpenEntry&) = delete;

    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
    std::string name_;
};

} // namespace

MpqArchive::MpqArchive(void* handle, bool writable) : handle_(handle), writable_(writable) {}

MpqArchive::MpqArchive(MpqArchive&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), writable_(other.writable_) {}

MpqArchive::~MpqArchive() {
    // Closing writes the library's tables; after a failed change that would store a half-made
    // archive, so a changed archive is left unclosed and the helper ends with it untouched.
    if (handle_ != nullptr && !writable_) {
        SFileCloseArchive(handle_);
    }
}

void MpqArchive::CloseToRemove() {
    if (handle_ != nullptr) {
        SFileCloseArchive(std::exchange(handle_, nullptr));
    }
}

namespace {

HANDLE OpenReadOnly(const std::string& path, DWORD extraFlags) {
    HANDLE handle = nullptr;
    // Scenario archives are always of the first format; protectors put nonsense into the
    // header fields of later formats, so those fields are never read.
    if (!SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_FORCE_MPQ_V1 | MPQ_OPEN_READ_ONLY | extraFlags,
                          &handle)) {
        Fail("Cannot open the archive");
    }
    return handle;
}

} // namespace

MpqArchive MpqArchive::OpenForReading(const std::string& path) {
    // Both are entries of their own that the library would inflate and parse at every open.
    return MpqArchive(OpenReadOnly(path, MPQ_OPEN_NO_LISTFILE | MPQ_OPEN_NO_ATTRIBUTES), false);
}

MpqArchive MpqArchive::OpenForWriting(const std::string& path) {
    HANDLE handle = nullptr;
    // The library opens an archive read-only when it is told to force the first format, so the
    // header decides here; a scenario archive's header says format version 0 in any case.
    if (!SFileOpenArchive(path.c_str(), 0, 0, &handle)) {
        Fail("Cannot open the archive for writing");
    }
    MpqArchive archive(handle, true);
    // Archives with malformed tables are opened read-only, which would only show later as a
    // bare "not permitted".
    DWORD state = 0;
    if (SFileGetFileInfo(handle, SFileMpqFlags, &state, sizeof(state), nullptr) &&
        (state & MPQ_FLAG_READ_ONLY) != 0) {
        SFileCloseArchive(std::exchange(archive.handle_, nullptr));
        throw ArchiveFailure("Cannot change the archive: its tables are malformed, so the archive "
                             "library will only read it");
    }
    return archive;
}

MpqArchive MpqArchive::Create(const std::string& path) {
    HANDLE handle = nullptr;
    if (!SFileCreateArchive(path.c_str(), MPQ_CREATE_ARCHIVE_V1 | MPQ_CREATE_LISTFILE,
                            kNewArchiveFileCount, &handle)) {
        Fail("Cannot create a new archive");
    }
    return MpqArchive(handle, true);
}

bool MpqArchive::HasEntry(const std::string& name) {
    if (SFileHasFile(handle_, name.c_str())) {
        return true;
    }
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
        return false;
    }
    Fail("Cannot look for the entry " + Quoted(name));
}

namespace {

// The entry's size, refused before anything is inflated when it is more than `largest`.
DWORD CheckedEntrySize(const OpenEntry& entry, const std::string& name, std::uint64_t largest) {
    DWORD high = 0;
    const DWORD size = SFileGetFileSize(entry.handle(), &high);
    if (size == SFILE_INVALID_SIZE || high != 0) {
        Fail("Cannot find the size of the entry " + Quoted(name));
    }
    if (size > largest) {
        throw ArchiveFailure("The entry " + Quoted(name) + " is larger than the " + kMaxChunkText +
                             " a scenario can hold");
    }
    return size;
}

void ReadExactly(const OpenEntry& entry, const std::string& name, char* into, DWORD wanted) {
    DWORD got = 0;
    if (!SFileReadFile(entry.handle(), into, wanted, &got, nullptr)) {
        Fail("Cannot read the entry " + Quoted(name));
    }
    if (got != wanted) {
        SetLastError(ERROR_HANDLE_EOF);
        Fail("Cannot read the entry " + Quoted(name));
    }
}

} // namespace

void MpqArchive::ReadEntry(const std::string& name,
                           const std::function<void(const char*, std::size_t)>& sink,
                           std::uint64_t largest) {
    OpenEntry entry(handle_, name);
    const DWORD size = CheckedEntrySize(entry, name, largest);
    std::string piece(std::min(size, kReadPieceSize), '\0');
    DWORD left = size;
    while (left > 0) {
        const DWORD wanted = std::min(left, kReadPieceSize);
        ReadExactly(entry, name, piece.data(), wanted);
        sink(piece.data(), wanted);
        left -= wanted;
    }
}

std::uint64_t MpqArchive::EntrySize(const std::string& name) {
    OpenEntry entry(handle_, name);
    return CheckedEntrySize(entry, name, UINT64_MAX);
}

void MpqArchive::ReadWholeEntry(const std::string& name,
                                const std::function<char*(std::size_t)>& place,
                                std::uint64_t largest) {
    OpenEntry entry(handle_, name);
    const DWORD size = CheckedEntrySize(entry, name, largest);
    char* into = place(size);
    for (DWORD done = 0; done < size;) {
        const DWORD wanted = std::min(size - done, kPlacedPieceSize);
        ReadExactly(entry, name, into + done, wanted);
        done += wanted;
    }
}

bool MpqArchive::OpenByName(const std::string& name) {
    HANDLE entry = nullptr;
    if (SFileOpenFileEx(handle_, name.c_str(), SFILE_OPEN_FROM_MPQ, &entry)) {
        SFileCloseFile(entry);
        return true;
    }
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
        return false;
    }
    Fail("Cannot open the entry " + Quoted(name));
}

std::uint32_t MpqArchive::MaxFileCount() {
    DWORD count = 0;
    if (!SFileGetFileInfo(handle_, SFileMpqMaxFileCount, &count, sizeof(count), nullptr)) {
        Fail("Cannot read the size of the archive's entry table");
    }
    return count;
}

namespace {

// The time an entry is stored with, in the archive format's units (100 ns since 1601), to the
// second: the stamp the library gave an entry it stored from a file just written.
ULONGLONG StoreTime() {
    constexpr ULONGLONG kUnixEpoch = 0x019DB1DED53E8000ULL;
    return kUnixEpoch + 10000000ULL * static_cast<ULONGLONG>(std::time(nullptr));
}

// One attempt to store the entry: the library's create, write and finish, as it stores a file
// from the disk, with the error of the first step that failed left as the last error.
bool StoreOnce(HANDLE archive, std::string_view bytes, const std::string& name, DWORD flags) {
    HANDLE entry = nullptr;
    if (!SFileCreateFile(archive, name.c_str(), StoreTime(), static_cast<DWORD>(bytes.size()),
                         SFileGetLocale(), flags, &entry)) {
        return false;
    }
    // The library cuts the bytes into its sectors itself, however they are written.
    DWORD error = ERROR_SUCCESS;
    if (!bytes.empty() && !SFileWriteFile(entry, bytes.data(), static_cast<DWORD>(bytes.size()),
                                          MPQ_COMPRESSION_PKWARE)) {
        error = GetLastError();
    }
    if (!SFileFinishFile(entry) && error == ERROR_SUCCESS) {
        error = GetLastError();
    }
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

} // namespace

void MpqArchive::StoreEntry(std::string_view bytes, const std::string& name) {
    // An entry's size is a 32-bit field; the library refuses a larger one as "disk full".
    if (bytes.size() > 0xFFFFFFFFu) {
        throw ArchiveFailure("Cannot store the entry " + Quoted(name) +
                             ": it is larger than an archive entry can be");
    }
    // The library replaces an entry only when it knows the entry's name (and aborts otherwise);
    // protected maps leave the scenario entry out of their list file, so open it by name first.
    // The library puts new data after the last entry it keeps, so an old entry that is still
    // there when the new one is placed leaves its space unused, and the map grows by the whole
    // entry on every save. Removed first, the old entry's place is taken when it was the last.
    if (OpenByName(name) && !SFileRemoveFile(handle_, name.c_str(), SFILE_OPEN_FROM_MPQ)) {
        Fail("Cannot replace the entry " + Quoted(name));
    }

    // The game's map loader reads only imploded and deflated entries; implode is its own format.
    const DWORD flags = MPQ_FILE_IMPLODE | MPQ_FILE_REPLACEEXISTING;
    if (StoreOnce(handle_, bytes, name, flags)) {
        return;
    }
    // A full entry table shows as "disk full"; grow it and try once more.
    if (GetLastError() != ERROR_DISK_FULL) {
        Fail("Cannot store the entry " + Quoted(name));
    }
    const std::uint32_t grown = std::max<std::uint32_t>(MaxFileCount() * 2, kNewArchiveFileCount);
    if (!SFileSetMaxFileCount(handle_, grown)) {
        Fail("Cannot make room for the entry " + Quoted(name));
    }
    if (!StoreOnce(handle_, bytes, name, flags)) {
        Fail("Cannot store the entry " + Quoted(name));
    }
}

void MpqArchive::Close() {
    HANDLE handle = std::exchange(handle_, nullptr);
    if (!SFileFlushArchive(handle)) {
        const DWORD error = GetLastError();
        SFileCloseArchive(handle);
        SetLastError(error);
        Fail("Cannot write the archive's changes");
    }
    if (!SFileCloseArchive(handle)) {
        Fail("Cannot close the archive");
    }
}

} // namespace tessary::helper
