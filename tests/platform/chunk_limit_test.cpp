// Chunk data over the limit is refused before it is read, from raw files and archives alike.

#include "interfaces/chunk_limit.h"
#include "kit/temp_dir.h"
#include "map_document/map_document.h"
#include "platform/files/posix_file_system.h"
#include "platform/process/archive_control_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tessary {
namespace {

const std::string HelperPath = TESSARY_BIN_DIR "/tessary-archive-helper";

TEST(ChunkLimit, AnArchiveEntryOverTheLimitIsRefusedWithTheLimitSaid) {
    test::TempDir dir;
    // Chunk data one byte over the limit, stored by the helper itself (the program's own saves
    // never make such an entry).
    const std::string archive = dir.file("huge.scx");
    ProcessArchiveControl mpq(HelperPath, std::chrono::seconds(120));
    ASSERT_TRUE(
        mpq.ArchiveStoreEntry(archive, kScenarioEntry, std::string(kMaxChunkBytes + 1, '\0')));

    PosixFileSystem fs;
    MapDocument doc(fs, mpq, archive);
    const Status loaded = doc.LoadMap();
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.reason().find(archive), std::string::npos) << loaded.reason();
    EXPECT_NE(loaded.reason().find("larger than the 512 MiB a scenario can hold"),
              std::string::npos)
        << loaded.reason();
}

// The real file system, counting the bytes asked of the files it opens.
class CountingFileSystem : public PosixFileSystem {
public:
    std::uint64_t asked = 0;

    Status OpenForReading(const std::string& path, std::unique_ptr<ReadableFile>& file) override {
        std::unique_ptr<ReadableFile> real;
        Status opened = PosixFileSystem::OpenForReading(path, real);
        if (opened) {
            file = std::make_unique<Counted>(std::move(real), asked);
        }
        return opened;
    }

private:
    class Counted : public ReadableFile {
    public:
        Counted(std::unique_ptr<ReadableFile> real, std::uint64_t& asked)
            : real_(std::move(real)), asked_(asked) {}
        std::uint64_t Length() const override { return real_->Length(); }
        Status ReadAt(std::uint64_t offset, std::size_t count, std::string& out) override {
            asked_ += count;
            return real_->ReadAt(offset, count, out);
        }

    private:
        std::unique_ptr<ReadableFile> real_;
        std::uint64_t& asked_;
    };
};

// A raw file over the limit is refused by its length: not read whole to look for an archive
// header it would need at its start.
TEST(ChunkLimit, ARawFileOverTheLimitIsRefusedWithoutBeingRead) {
    test::TempDir dir;
    const std::string huge = dir.file("huge.chk");
    test::WriteFileBytes(huge, "");
    std::filesystem::resize_file(huge, kMaxChunkBytes + 1);
    ProcessArchiveControl mpq(HelperPath);
    CountingFileSystem fs;
    MapDocument doc(fs, mpq, huge);
    const Status loaded = doc.LoadMap();
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.reason(), "Could not open \"" + huge +
                                   "\": it is larger than the 512 MiB a scenario can hold. The "
                                   "file was left as it was.");
    EXPECT_LE(fs.asked, std::uint64_t{2} * 1024 * 1024);
}

} // namespace
} // namespace tessary
