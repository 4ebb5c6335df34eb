#include "archive_helper/entry_verification.h"
#include "archive_helper/mpq_archive.h"
#include "kit/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessary::helper {
namespace {

constexpr const char* kEntry = "staredit\\scenario.chk";

// Chunk-like bytes: compressible, but with no two 64 KiB stretches alike, so a byte read back
// from the wrong place differs.
std::string ChunkLikeBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        if (i % 16 == 0) {
            state = state * 1103515245u + 12345u;
        }
        bytes[i] = static_cast<char>((state >> 16) & 0x0f);
    }
    return bytes;
}

class EntryVerificationTest : public ::testing::Test {
protected:
    // An archive that holds `stored` as its scenario entry.
    std::string ArchiveHolding(const std::string& stored) {
        const std::string archive = dir_.file("map" + std::to_string(++archives_) + ".scx");
        MpqArchive mpq = MpqArchive::Create(archive);
        mpq.StoreEntry(stored, kEntry);
        mpq.Close();
        return archive;
    }

    test::TempDir dir_;
    int archives_ = 0;
};

// Many of the archive library's sectors and of the pieces the entry is read back in.
constexpr std::size_t kLargeEntry = 3 * 1024 * 1024 + 777;

TEST_F(EntryVerificationTest, TheStoredBytesPass) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{5000}, kLargeEntry}) {
        const std::string bytes = ChunkLikeBytes(size);
        const std::string archive = ArchiveHolding(bytes);
        EXPECT_NO_THROW(VerifyEntry(archive, kEntry, bytes)) << size << " bytes";
    }
}

TEST_F(EntryVerificationTest, AnyDifferenceFails) {
    const std::string stored = ChunkLikeBytes(kLargeEntry);
    const std::string archive = ArchiveHolding(stored);
    struct Case {
        const char* what;
        std::string compared;
    };
    auto flipped = [&](std::size_t at) {
        std::string bytes = stored;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        return bytes;
    };
    const std::vector<Case> cases = {
        {"the first byte", flipped(0)},
        {"a byte in the middle", flipped(kLargeEntry / 2)},
        {"the last byte", flipped(kLargeEntry - 1)},
        {"one byte more", stored + "x"},
        {"one byte less", stored.substr(0, kLargeEntry - 1)},
    };
    for (const Case& c : cases) {
        try {
            VerifyEntry(archive, kEntry, c.compared);
            ADD_FAILURE() << c.what << ": not seen";
        } catch (const ArchiveFailure& failure) {
            EXPECT_STREQ(failure.what(), "The archive did not give back the data stored in it")
                << c.what;
        }
    }
}

TEST_F(EntryVerificationTest, AMissingEntryOrArchiveSaysSo) {
    const std::string archive = ArchiveHolding("chunk");
    EXPECT_THROW(VerifyEntry(archive, "other.chk", "chunk"), ArchiveFailure);
    EXPECT_THROW(VerifyEntry(dir_.file("absent.scx"), kEntry, "chunk"), ArchiveFailure);
}

} // namespace
} // namespace tessary::helper
