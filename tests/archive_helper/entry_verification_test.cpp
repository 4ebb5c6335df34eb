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

// Large enough for several slices wherever there is more than one core.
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

TEST(VerificationSlicesTest, TheSlicesCoverTheEntryOnceOnSectorBoundaries) {
    struct Case {
        std::uint64_t size;
        unsigned cores;
        std::size_t slices;
    };
    const std::vector<Case> cases = {
        {0, 8, 1},
        {1, 8, 1},
        {512 * 1024 - 1, 8, 1}, // not worth a second process
        {1024 * 1024, 8, 2},
        {4214818, 1, 1}, // one core reads it all
        {4214818, 2, 2},
        {4214818, 15, 8}, // no more than eight
        {4214818, 0, 1},  // the core count unknown
        {64 * 1024 * 1024, 4, 4},
    };
    for (const Case& c : cases) {
        const std::vector<VerificationSlice> slices = VerificationSlices(c.size, c.cores);
        ASSERT_EQ(slices.size(), c.slices) << c.size << " bytes, " << c.cores << " cores";
        std::uint64_t next = 0;
        for (const VerificationSlice& slice : slices) {
            EXPECT_EQ(slice.first, next) << c.size << " bytes";
            EXPECT_EQ(slice.first % (64 * 1024), 0u) << c.size << " bytes";
            EXPECT_TRUE(slice.count > 0 || c.size == 0) << c.size << " bytes";
            next = slice.first + slice.count;
        }
        EXPECT_EQ(next, c.size) << c.size << " bytes";
    }
}

} // namespace
} // namespace tessary::helper
