// An archive whose entry table has no free slot: adding the scenario must grow the table.

#include "kit/temp_dir.h"
#include "platform/process/archive_control_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tessary {
namespace {

const std::string HelperPath = ProcessArchiveControl::ArchiveHelperPath(TESSARY_BIN_DIR);

// Just enough of the MPQ format (version 0) to write a small archive of stored entries.
class SmallMpqWriter {
public:
    SmallMpqWriter() {
        std::uint32_t seed = 0x00100001;
        for (std::uint32_t i = 0; i < 0x100; ++i) {
            for (std::uint32_t j = i, k = 0; k < 5; ++k, j += 0x100) {
                seed = (seed * 125 + 3) % 0x2AAAAB;
                const std::uint32_t high = (seed & 0xFFFF) << 16;
                seed = (seed * 125 + 3) % 0x2AAAAB;
                crypt_[j] = high | (seed & 0xFFFF);
            }
        }
    }

    // Every entry is stored uncompressed; the hash table has exactly `hashSlots` slots.
    std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries,
                        std::uint32_t hashSlots) const {
        std::string data;
        std::vector<std::uint32_t> blocks;
        for (const auto& [name, content] : entries) {
            blocks.insert(blocks.end(), {static_cast<std::uint32_t>(32 + data.size()),
                                         static_cast<std::uint32_t>(content.size()),
                                         static_cast<std::uint32_t>(content.size()), 0x80000000u});
            data += content;
        }
        std::vector<std::uint32_t> hashes(hashSlots * 4, 0xFFFFFFFFu);
        for (std::uint32_t b = 0; b < entries.size(); ++b) {
            const std::string& name = entries[b].first;
            std::uint32_t slot = Hash(name, 0) % hashSlots;
            while (hashes[slot * 4 + 3] != 0xFFFFFFFFu) {
                slot = (slot + 1) % hashSlots;
            }
            hashes[slot * 4 + 0] = Hash(name, 1);
            hashes[slot * 4 + 1] = Hash(name, 2);
            hashes[slot * 4 + 2] = 0; // locale and platform
            hashes[slot * 4 + 3] = b;
        }
        Encrypt(hashes, Hash("(hash table)", 3));
        Encrypt(blocks, Hash("(block table)", 3));

        const std::uint32_t hashPos = static_cast<std::uint32_t>(32 + data.size());
        const std::uint32_t blockPos = hashPos + hashSlots * 16;
        const std::uint32_t size = blockPos + static_cast<std::uint32_t>(blocks.size()) * 4;
        std::string out = "MPQ\x1A";
        for (std::uint32_t field : {32u, size}) {
            Put(out, field);
        }
        Put(out, 3u << 16); // format version 0, sector size 4096
        for (std::uint32_t field :
             {hashPos, blockPos, hashSlots, static_cast<std::uint32_t>(entries.size())}) {
            Put(out, field);
        }
        out += data;
        for (std::uint32_t word : hashes) {
            Put(out, word);
        }
        for (std::uint32_t word : blocks) {
            Put(out, word);
        }
        return out;
    }

private:
    std::uint32_t Hash(const std::string& text, std::uint32_t type) const {
        std::uint32_t seed1 = 0x7FED7FED, seed2 = 0xEEEEEEEE;
        for (unsigned char c : text) {
            c = static_cast<unsigned char>(std::toupper(c));
            seed1 = crypt_[type * 0x100 + c] ^ (seed1 + seed2);
            seed2 = c + seed1 + seed2 + (seed2 << 5) + 3;
        }
        return seed1;
    }

    void Encrypt(std::vector<std::uint32_t>& words, std::uint32_t key) const {
        std::uint32_t seed = 0xEEEEEEEE;
        for (auto& word : words) {
            seed += crypt_[0x400 + (key & 0xFF)];
            const std::uint32_t plain = word;
            word = plain ^ (key + seed);
            key = ((~key << 0x15) + 0x11111111) | (key >> 0x0B);
            seed = plain + seed + (seed << 5) + 3;
        }
    }

    static void Put(std::string& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out += static_cast<char>(value >> (8 * i) & 0xFF);
        }
    }

    std::array<std::uint32_t, 0x500> crypt_{};
};

TEST(ArchiveFullTableTest, FullEntryTableIsGrown) {
    test::TempDir dir;
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"sound\\a.wav", "alpha"},
        {"sound\\b.wav", "bravo"},
        {"sound\\c.wav", "charlie"},
        {"(listfile)", "sound\\a.wav\r\nsound\\b.wav\r\nsound\\c.wav\r\n"},
    };
    const std::string archive = dir.file("full.scm");
    test::WriteFileBytes(archive, SmallMpqWriter().Archive(entries, 4));

    ProcessArchiveControl control(HelperPath);
    bool has = false;
    std::string bytes;
    ASSERT_TRUE(control.ArchiveReadFileIfPresent(archive, "sound\\b.wav", has, bytes).ok() && has);
    ASSERT_EQ(bytes, "bravo"); // the hand-made archive is sound

    const std::string chunk("VER \x02\x00\x00\x00\xcd\x00", 10);
    const Status added = control.ArchiveStoreEntry(archive, kScenarioEntry, chunk);
    ASSERT_TRUE(added.ok()) << added.reason();

    ASSERT_TRUE(control.ArchiveReadFileIfPresent(archive, kScenarioEntry, has, bytes).ok() && has);
    EXPECT_EQ(bytes, chunk);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(control.ArchiveReadFileIfPresent(archive, entries[i].first, has, bytes).ok() &&
                    has);
        EXPECT_EQ(bytes, entries[i].second);
    }
}

// Growing the table needs every entry's name; without a list file naming them the add must fail
// with a reason and leave the archive as it was.
TEST(ArchiveFullTableTest, FullTableOfUnnamedEntriesFailsCleanly) {
    test::TempDir dir;
    const std::string archive = dir.file("full.scm");
    const std::string original = SmallMpqWriter().Archive(
        {{"a.wav", "alpha"}, {"b.wav", "bravo"}, {"c.wav", "charlie"}, {"d.wav", "delta"}}, 4);
    test::WriteFileBytes(archive, original);

    const Status added =
        ProcessArchiveControl(HelperPath)
            .ArchiveStoreEntry(archive, kScenarioEntry, "VER \x02\x00\x00\x00\xcd\x00");
    ASSERT_FALSE(added.ok());
    EXPECT_NE(added.reason().find("names of some entries are unknown"), std::string::npos)
        << added.reason();
    EXPECT_EQ(test::ReadFileBytes(archive), original);
}

} // namespace
} // namespace tessary
