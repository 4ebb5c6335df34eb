// The archive control with the real helper on real scenario archives (always on copies).

#include "kit/real_maps_required.h"
#include "kit/temp_dir.h"
#include "platform/process/archive_control_process.h"
#include "support/archive_entries.h"
#include "support/environment_variable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

namespace tessary {
namespace {

constexpr std::uint32_t ImplodeFlag = 0x100;
constexpr std::uint32_t CompressFlag = 0x200;

const std::string HelperPath = ProcessArchiveControl::ArchiveHelperPath(TESSARY_BIN_DIR);

// Chunk lengths measured with an independent archive reader.
const std::map<std::string, std::size_t> ChunkBytes = {
    {"(2)Benzene.scx", 182284},
    {"(2)Destination.scx", 166728},
    {"(2)Heartbreak Ridge.scx", 166997},
    {"(2)Showdown.scx", 99483},
    {"(3)Neo Moon Glaive.scx", 97336},
    {"(3)Tau Cross.scx", 309427},
    {"(4)Andromeda.scx", 203588},
    {"(4)Circuit Breaker.scx", 197988},
    {"(4)Electric Circuit.scx", 125289},
    {"(4)Empire of the Sun.scm", 4242724},
    {"(4)Fighting Spirit.scx", 115371},
    {"(4)Icarus.scm", 4241864},
    {"(4)Jade.scx", 4214818},
    {"(4)La Mancha1.1.scx", 4222761},
    {"(4)Python.scx", 252749},
    {"(4)Roadrunner.scx", 123676},
    {"(4)Sparkle 1.1.scx", 204500},
    {"geysers_only_bases.scx", 192247},
    {"mineral_only_bases.scx", 193003},
    {"no_base_around_small_minerals.scx", 192247},
    {"onlydirt.scm", 188078},
    {"onlywater.scm", 188077},
    {"resources.scm", 78086},
    {"resources_smallamount.scm", 77366},
    {"resources_usual.scm", 77366},
    {"start_location_wihout_base.scx", 192103},
};

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

class ArchiveRealMapsTest : public ::testing::Test {
protected:
    void SetUp() override { TESSARY_NEEDS_REAL_MAPS(!test::RealMaps().empty()); }

    std::string CopyOf(const std::string& name) {
        const std::string copy = dir_.file(name);
        test::CopyWritable(test::MapsDir() + "/" + name, copy);
        return copy;
    }

    std::string ReadEntry(const std::string& archive, const std::string& entry) {
        bool has = false;
        std::string bytes;
        const Status status = control_.ArchiveReadFileIfPresent(archive, entry, has, bytes);
        EXPECT_TRUE(status.ok()) << entry << ": " << status.reason();
        EXPECT_TRUE(has) << entry;
        return bytes;
    }

    std::vector<test::ArchiveEntryInfo> Entries(const std::string& archive) {
        std::vector<test::ArchiveEntryInfo> entries;
        const Status status = test::ListArchiveEntries(archive, entries);
        EXPECT_TRUE(status.ok()) << status.reason();
        return entries;
    }

    // The content of every entry but the scenario and the library's own list and attributes,
    // sorted: entries without a known name change their stand-in names when the table changes.
    std::vector<std::string> OtherContents(const std::string& archive) {
        std::vector<std::string> contents;
        for (const auto& e : Entries(archive)) {
            if (e.name != kScenarioEntry && e.name != "(listfile)" && e.name != "(attributes)") {
                contents.push_back(e.name.rfind("File", 0) == 0 ? "" : e.name);
                contents.back() += "=" + ReadEntry(archive, e.name);
            }
        }
        std::sort(contents.begin(), contents.end());
        return contents;
    }

    const test::ArchiveEntryInfo* Scenario(const std::vector<test::ArchiveEntryInfo>& entries) {
        for (const auto& e : entries) {
            if (e.name == kScenarioEntry) {
                return &e;
            }
        }
        return nullptr;
    }

    test::TempDir dir_;
    ProcessArchiveControl control_{HelperPath};
};

TEST_F(ArchiveRealMapsTest, HelperIsReady) {
    const Status ready = control_.ArchiveReady();
    EXPECT_TRUE(ready) << ready.reason();
}

TEST_F(ArchiveRealMapsTest, EveryMapReadsAndTakesAChangedScenario) {
    ASSERT_EQ(test::RealMaps().size(), ChunkBytes.size());
    for (const auto& [name, chunkBytes] : ChunkBytes) {
        SCOPED_TRACE(name);
        const std::string archive = CopyOf(name);

        std::string chunk = ReadEntry(archive, kScenarioEntry);
        ASSERT_EQ(chunk.size(), chunkBytes);
        const auto others = OtherContents(archive);

        chunk.replace(8, 4, "EDIT");
        chunk += "TAIL";
        const Status added = control_.ArchiveStoreEntry(archive, kScenarioEntry, chunk);
        ASSERT_TRUE(added.ok()) << added.reason();

        EXPECT_EQ(ReadEntry(archive, kScenarioEntry), chunk);
        EXPECT_EQ(OtherContents(archive), others);
        const auto entries = Entries(archive);
        const test::ArchiveEntryInfo* scenario = Scenario(entries);
        ASSERT_NE(scenario, nullptr);
        EXPECT_EQ(scenario->flags & (ImplodeFlag | CompressFlag), ImplodeFlag);
        EXPECT_EQ(scenario->size, chunk.size());

        const std::string header = test::ReadFileBytes(archive).substr(0, 32);
        EXPECT_EQ(header.substr(0, 4), "MPQ\x1A");
        EXPECT_EQ(LittleEndian(header, 4, 4), 32u);
        EXPECT_EQ(LittleEndian(header, 12, 2), 0u);

        // Saving again reuses the entry's space: a map must not grow with every save.
        ASSERT_TRUE(control_.ArchiveStoreEntry(archive, kScenarioEntry, chunk).ok());
        const auto settledSize = std::filesystem::file_size(archive);
        ASSERT_TRUE(control_.ArchiveStoreEntry(archive, kScenarioEntry, chunk).ok());
        EXPECT_EQ(std::filesystem::file_size(archive), settledSize);
        EXPECT_EQ(ReadEntry(archive, kScenarioEntry), chunk);
        std::filesystem::remove(archive);
    }
}

// Protectors leave the scenario entry out of the list file; replacing it must still work.
TEST_F(ArchiveRealMapsTest, EntryMissingFromTheListFileIsReplaced) {
    const std::string archive = CopyOf("(4)Electric Circuit.scx");
    ASSERT_EQ(ReadEntry(archive, "(listfile)").find("scenario.chk"), std::string::npos);
    const std::string chunk("VER \x02\x00\x00\x00\xcd\x00", 10);
    const Status added = control_.ArchiveStoreEntry(archive, kScenarioEntry, chunk);
    ASSERT_TRUE(added.ok()) << added.reason();
    EXPECT_EQ(ReadEntry(archive, kScenarioEntry), chunk);
}

TEST_F(ArchiveRealMapsTest, NewArchiveWhereNoFileIs) {
    const std::string archive = dir_.file("new map.scx");
    const std::string chunk = ReadEntry(CopyOf("(2)Benzene.scx"), kScenarioEntry);
    const Status added = control_.ArchiveStoreEntry(archive, kScenarioEntry, chunk);
    ASSERT_TRUE(added.ok()) << added.reason();

    EXPECT_EQ(ReadEntry(archive, kScenarioEntry), chunk);
    const auto entries = Entries(archive);
    const test::ArchiveEntryInfo* scenario = Scenario(entries);
    ASSERT_NE(scenario, nullptr);
    EXPECT_EQ(scenario->flags & (ImplodeFlag | CompressFlag), ImplodeFlag);
    const std::string header = test::ReadFileBytes(archive).substr(0, 32);
    EXPECT_EQ(header.substr(0, 4), "MPQ\x1A");
    EXPECT_EQ(LittleEndian(header, 4, 4), 32u);
    EXPECT_EQ(LittleEndian(header, 12, 2), 0u);
    EXPECT_GE(LittleEndian(header, 24, 4), 1024u); // hash table entries
}

// The open's one helper run gives what the helper's standard output gives, on every real map,
// one control after the other so the kept shared memory shrinks and grows between them.
TEST_F(ArchiveRealMapsTest, ReadIfPresentGivesTheEntryOfEveryMap) {
    for (const std::string& path : test::RealMaps()) {
        const std::string name = std::filesystem::path(path).filename().string();
        SCOPED_TRACE(name);
        const std::string archive = CopyOf(name);
        bool has = false;
        std::string shared;
        const Status status =
            control_.ArchiveReadFileIfPresent(archive, kScenarioEntry, has, shared);
        ASSERT_TRUE(status.ok()) << status.reason();
        EXPECT_TRUE(has);
        EXPECT_EQ(shared.size(), ChunkBytes.at(name));
        EXPECT_TRUE(shared == ReadEntry(archive, kScenarioEntry));
    }
}

TEST_F(ArchiveRealMapsTest, ReadIfPresentTellsAMissingEntryFromAFailure) {
    const std::string archive = CopyOf("(2)Benzene.scx");
    const std::string untouched = "untouched";
    std::string bytes = untouched;
    bool has = true;
    ASSERT_TRUE(
        control_.ArchiveReadFileIfPresent(archive, "staredit\\nothing.chk", has, bytes).ok());
    EXPECT_FALSE(has);

    const std::string text = dir_.file("text.scx");
    test::WriteFileBytes(text, std::string(5000, 'x'));
    for (const std::string& bad : {text, dir_.file("missing.scx")}) {
        const Status status = control_.ArchiveReadFileIfPresent(bad, kScenarioEntry, has, bytes);
        EXPECT_FALSE(status.ok()) << bad;
        EXPECT_NE(status.reason().find("archive"), std::string::npos) << status.reason();
    }
    EXPECT_EQ(bytes, untouched);
    EXPECT_EQ(test::ReadFileBytes(text), std::string(5000, 'x'));
}

TEST_F(ArchiveRealMapsTest, MissingEntriesAndFiles) {
    const std::string archive = CopyOf("(2)Benzene.scx");
    bool has = true;
    std::string bytes = "untouched";
    ASSERT_TRUE(
        control_.ArchiveReadFileIfPresent(archive, "staredit\\nothing.chk", has, bytes).ok());
    EXPECT_FALSE(has);
    EXPECT_EQ(bytes, "untouched");

    EXPECT_FALSE(
        control_.ArchiveReadFileIfPresent(dir_.file("missing.scx"), kScenarioEntry, has, bytes)
            .ok());
    const std::string text = dir_.file("text.scx");
    test::WriteFileBytes(text, std::string(5000, 'x'));
    EXPECT_FALSE(control_.ArchiveReadFileIfPresent(text, kScenarioEntry, has, bytes).ok());
    EXPECT_FALSE(control_.ArchiveStoreEntry(text, kScenarioEntry, "VER ").ok());
    EXPECT_EQ(test::ReadFileBytes(text), std::string(5000, 'x'));

    // A new archive that could not take its entry is not left behind.
    const std::string fresh = dir_.file("fresh.scx");
    EXPECT_FALSE(control_.ArchiveStoreEntry(fresh, "", "VER ").ok());
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

// In a sanitizer build the helper would catch its own crash and exit with a report; the helper's
// environment tells it to let the signal end it, as it does in every other build.
class LetHelperCrash {
public:
    LetHelperCrash() {
        const char* old = std::getenv("ASAN_OPTIONS");
        hadOld_ = old != nullptr;
        old_ = hadOld_ ? old : "";
        const std::string options = old_ + ":handle_sigfpe=0:handle_segv=0:handle_abort=0";
        test::SetEnvironmentVariableTo("ASAN_OPTIONS", options);
    }
    ~LetHelperCrash() {
        if (hadOld_) {
            test::SetEnvironmentVariableTo("ASAN_OPTIONS", old_);
        } else {
            test::RemoveEnvironmentVariable("ASAN_OPTIONS");
        }
    }

private:
    bool hadOld_ = false;
    std::string old_;
};

TEST_F(ArchiveRealMapsTest, DamagedArchivesFailWithoutHarm) {
    LetHelperCrash letHelperCrash;
    const std::string original =
        test::ReadFileBytes((std::filesystem::path(test::MapsDir()) / "(2)Benzene.scx").string());
    struct Case {
        const char* what;
        std::string bytes;
        const char* reasonPart;
    };
    std::string badSectorSize = original;
    badSectorSize[14] = 23; // the library divides by a sector size that overflows to 0
    const Case cases[] = {
        {"cut after 30000 bytes", original.substr(0, 30000), "Cannot open the archive"},
        {"cut after the header", original.substr(0, 40), "Cannot open the archive"},
#ifdef _WIN32
        {"sector size overflows", badSectorSize, "crashed (exception 0xC0000094"},
#else
        {"sector size overflows", badSectorSize, "crashed (signal 8"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = dir_.file("damaged.scx");
        test::WriteFileBytes(archive, c.bytes);
        bool has = false;
        std::string bytes;
        const Status read = control_.ArchiveReadFileIfPresent(archive, kScenarioEntry, has, bytes);
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.reason().find(c.reasonPart), std::string::npos) << read.reason();
    }

    // A header size other than 32 (a protector's trick) leaves the archive readable only.
    {
        std::string oddHeader = original;
        oddHeader[4] = 44;
        const std::string archive = dir_.file("odd header.scx");
        test::WriteFileBytes(archive, oddHeader);
        EXPECT_EQ(ReadEntry(archive, kScenarioEntry).size(), ChunkBytes.at("(2)Benzene.scx"));
        const Status added = control_.ArchiveStoreEntry(archive, kScenarioEntry, "VER ");
        ASSERT_FALSE(added.ok());
        EXPECT_NE(added.reason().find("will only read it"), std::string::npos) << added.reason();
        EXPECT_EQ(test::ReadFileBytes(archive), oddHeader);
    }

    // Changed bytes anywhere: whatever the library makes of them, the caller gets an answer.
    std::mt19937 random(20261220);
    ProcessArchiveControl quick(HelperPath, std::chrono::seconds(20));
    for (int round = 0; round < 40; ++round) {
        std::string bytes = original;
        for (int i = 0; i < 4; ++i) {
            const std::size_t at = round % 2 == 0 ? random() % 32 : random() % bytes.size();
            bytes[at] = static_cast<char>(random());
        }
        const std::string archive = dir_.file("mutated.scx");
        test::WriteFileBytes(archive, bytes);
        bool has = false;
        std::string chunk;
        const Status status = quick.ArchiveReadFileIfPresent(archive, kScenarioEntry, has, chunk);
        if (!status.ok()) {
            EXPECT_FALSE(status.reason().empty());
        }
    }
}

} // namespace
} // namespace tessary
