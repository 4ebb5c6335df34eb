#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::helper {

// Any failure of an archive operation. The text is one sentence saying why, ready for the user.
class ArchiveFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One open MPQ archive. Every method throws ArchiveFailure when the archive library reports a
// failure; nothing is ever reported as success that the library did not confirm.
class MpqArchive {
public:
    // Entries are then found by name only: the archive's list of names and its attributes
    // (checksums and times nothing here reads) are left unread.
    static MpqArchive OpenForReading(const std::string& path);
    static MpqArchive OpenForWriting(const std::string& path);
    // A new archive of format version 0 with room for at least 1024 entries.
    static MpqArchive Create(const std::string& path);

    MpqArchive(MpqArchive&& other) noexcept;
    MpqArchive& operator=(MpqArchive&&) = delete;
    MpqArchive(const MpqArchive&) = delete;
    MpqArchive& operator=(const MpqArchive&) = delete;
    // Only reached without Close() after a failure; see the definition.
    ~MpqArchive();

    bool HasEntry(const std::string& name);
    // Hands the entry's bytes to `sink` piece by piece, so no more than one piece is held. An
    // entry longer than `largest` fails before anything is read.
    void ReadEntry(const std::string& name,
                   const std::function<void(const char*, std::size_t)>& sink,
                   std::uint64_t largest = UINT64_MAX);
    // The entry's size in bytes.
    std::uint64_t EntrySize(const std::string& name);
    // Reads the whole entry into the memory that `place` gives for the entry's size; an entry
    // longer than `largest` fails before anything is read.
    void ReadWholeEntry(const std::string& name, const std::function<char*(std::size_t)>& place,
                        std::uint64_t largest = UINT64_MAX);
    // Stores `bytes` as the entry, imploded, in place of an earlier entry of that name.
    void StoreEntry(std::string_view bytes, const std::string& name);
    // Writes every change to the file and closes it.
    void Close();
    // Closes the archive whatever it holds now: only for a new archive that is removed next,
    // which Windows cannot do while the file is open.
    void CloseToRemove();

private:
    MpqArchive(void* handle, bool writable);
    // Makes the library learn the entry's name, which it needs before it may replace the entry.
    // Gives false when the archive holds no entry of that name.
    bool OpenByName(const std::string& name);
    std::uint32_t MaxFileCount();

    void* handle_ = nullptr;
    bool writable_ = false;
};

} // namespace tessary::helper
