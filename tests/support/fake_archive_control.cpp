#include "support/fake_archive_control.h"

#include "kit/scenario_bytes.h"
#include "kit/temp_dir.h"
#include "platform/process/archive_control_process.h"
#ifdef _WIN32
#include "platform/win32_text.h"
#endif
#include "scenario/little_endian.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

namespace tessary::test {

namespace {
const std::string kHeader = MpqHeaderBytes(32, 0);
}

Status FakeArchiveControl::ArchiveReady() {
    if (helperMissing) {
        // The system's own sentence for a program file that is not there, as the real
        // control reports it.
#ifdef _WIN32
        const std::string why = Win32ErrorText(2); // ERROR_FILE_NOT_FOUND
#else
        const std::string why = std::generic_category().message(ENOENT);
#endif
        return Status::Fail(ProcessArchiveControl::NotStartedReason(helperPath, why));
    }
    return Status::Ok();
}

std::string FakeArchiveControl::Build(const std::map<std::string, std::string>& entries) {
    std::string out = kHeader;
    for (const auto& [name, data] : entries) {
        out += little_endian::Bytes32(name.size()) + name;
        out += little_endian::Bytes32(data.size()) + data;
    }
    return out;
}

bool FakeArchiveControl::Parse(const std::string& bytes,
                               std::map<std::string, std::string>& entries) {
    if (bytes.compare(0, kHeader.size(), kHeader) != 0) {
        return false;
    }
    std::size_t p = kHeader.size();
    while (p < bytes.size()) {
        if (p + 4 > bytes.size()) {
            return false;
        }
        const auto nameLength = std::size_t{little_endian::Load32(bytes.data() + p)};
        p += 4;
        if (p + nameLength + 4 > bytes.size()) {
            return false;
        }
        std::string name = bytes.substr(p, nameLength);
        p += nameLength;
        const auto dataLength = std::size_t{little_endian::Load32(bytes.data() + p)};
        p += 4;
        if (p + dataLength > bytes.size()) {
            return false;
        }
        entries[name] = bytes.substr(p, dataLength);
        p += dataLength;
    }
    return true;
}

Status FakeArchiveControl::ArchiveReadFileIfPresent(const std::string& archive,
                                                    const std::string& entry, bool& has,
                                                    std::string& bytes) {
    std::map<std::string, std::string> entries;
    if (!Parse(ReadFileBytes(archive), entries)) {
        return Status::Fail("the archive is damaged");
    }
    has = entries.count(entry) > 0;
    if (!has) {
        return Status::Ok();
    }
    if (outOfMemory) {
        throw std::bad_alloc();
    }
    bytes = entries[entry];
    return Status::Ok();
}

Status FakeArchiveControl::ArchiveStoreEntry(const std::string& archive, const std::string& entry,
                                             std::string_view bytes) {
    ++adds;
    if (failAdd) {
        return Status::Fail("the archive refused the entry");
    }
    std::map<std::string, std::string> entries;
    if (std::filesystem::exists(archive) && !Parse(ReadFileBytes(archive), entries)) {
        return Status::Fail("the archive is damaged");
    }
    entries[entry] = corruptAdd ? std::string("garbage") : std::string(bytes);
    WriteFileBytes(archive, Build(entries));
    // As the real control does: the finished archive must give the entry back.
    std::map<std::string, std::string> stored;
    if (!Parse(ReadFileBytes(archive), stored) || stored[entry] != bytes) {
        return Status::Fail("The archive did not give back the data stored in it");
    }
    return Status::Ok();
}

} // namespace tessary::test
