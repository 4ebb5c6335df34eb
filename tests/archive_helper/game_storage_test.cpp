// The storage reader on storages the test writer makes from the format description: every way
// of encoding a file reads back, and every damaged part ends in one line that names the file and
// the part.
#include "archive_helper/storage_folder.h"
#include "archive_helper/storage_reading.h"
#include "archive_helper/zlib_inflater.h"
#include "game_storage/byte_fields.h"
#include "game_storage/game_storage.h"
#include "game_storage/storage_fault.h"
#include "kit/storage_writer.h"
#include "kit/temp_dir.h"
#include "platform/system_services.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tessary::helper {
namespace {

using game_storage::GameStorage;
using game_storage::StorageFault;
using test::BlockKind;
using test::RecordPlace;
using test::StorageLayout;
using test::StorageWriter;

// The bytes a tileset file is made of here: long enough for several blocks, and different per
// name, so that a file read from another's place shows.
std::string FileBytes(const std::string& name, std::size_t size = 10000) {
    std::string bytes(size, '\0');
    std::uint32_t state = static_cast<std::uint32_t>(std::hash<std::string>{}(name));
    for (std::size_t i = 0; i < size; ++i) {
        if (i % 4 == 0) {
            state = state * 1103515245u + 12345u;
        }
        bytes[i] = static_cast<char>((state >> 20) & 0x1f);
    }
    return bytes;
}

class GameStorageTest : public ::testing::Test {
protected:
    GameStorage Open() {
        folder_.emplace(fileSystem_, dir_.path().string());
        return GameStorage(*folder_, &InflateZlib);
    }

    // The content of one of the opened storage's tileset files, read from its record by the
    // name and key the storage gives for it; nothing when the storage does not hold it.
    std::optional<std::string> ReadTilesetFile(const GameStorage& storage,
                                               std::string_view shortName) {
        const auto located = storage.Locate(shortName);
        if (!located) {
            return std::nullopt;
        }
        const game_storage::StorageRecords records(*folder_, &InflateZlib);
        return records.Read(located->second, located->first, "the encoding table");
    }

    // What opening the storage and reading every tileset file gives: "" or the fault's line.
    std::string OpenAndReadAll() {
        try {
            GameStorage storage = Open();
            for (const std::string& name : storage.TilesetFileNames()) {
                (void)ReadTilesetFile(storage, name);
            }
        } catch (const StorageFault& fault) {
            return fault.what();
        }
        return "";
    }

    // What the helper's load of the files by their listed references gives (as it reads them:
    // the index files and the records only): "" or the failure's line. `contents` gets the
    // files' bytes one after another.
    std::string LoadByReference(const StorageLayout& layout, const std::vector<std::string>& names,
                                std::string* contents = nullptr) {
        std::vector<std::string> references;
        for (const std::string& name : names) {
            references.push_back(game_storage::ToHex(layout.records.at(name).encodedKey) + ":" +
                                 name);
        }
        std::string memory;
        try {
            (void)LoadFromStorage(dir_.path().string(), references, [&](std::size_t size) {
                memory.assign(size, '\0');
                return memory.data();
            });
        } catch (const std::exception& failure) {
            return failure.what();
        }
        if (contents != nullptr) {
            *contents = memory;
        }
        return "";
    }

public:
    std::string Path(const std::string& relative) const {
        return (dir_.path() / relative).string();
    }
    void Patch(const std::string& relative, std::uint64_t at, const std::string& bytes) {
        std::string file = test::ReadFileBytes(Path(relative));
        ASSERT_LE(at + bytes.size(), file.size());
        file.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
        test::WriteFileBytes(Path(relative), file);
    }

protected:
    test::TempDir dir_;
    SystemFileSystem fileSystem_;
    std::optional<StorageFolder> folder_;
};

TEST_F(GameStorageTest, EveryEncodingReadsBackFromSeveralDataFiles) {
    const std::vector<std::pair<BlockKind, const char*>> kinds = {
        {BlockKind::Plain, "plain blocks"},
        {BlockKind::Zlib, "zlib blocks"},
        {BlockKind::Mixed, "plain and zlib"},
        {BlockKind::PlainNoTable, "plain, no table"},
        {BlockKind::ZlibNoTable, "zlib, no table"}};
    StorageWriter writer;
    writer.dataFiles = 3;
    std::map<std::string, std::string> expected;
    const char* tilesets[] = {"badlands", "platform", "install", "ashworld", "jungle"};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string name = std::string(tilesets[i]) + ".cv5";
        expected[name] = FileBytes(name, 1000 + 4999 * i);
        writer.Add("TileSet/" + name, expected[name], kinds[i].first);
    }
    writer.Add("unit/terran/marine.grp", "not a tileset file");
    const StorageLayout layout = writer.Write(dir_.path());

    GameStorage storage = Open();
    EXPECT_EQ(storage.Build().version, "1.23.10.9999");
    EXPECT_EQ(storage.Build().product, "s1");
    std::vector<std::string> names;
    for (const auto& [name, bytes] : expected) {
        names.push_back(name);
    }
    EXPECT_EQ(storage.TilesetFileNames(), names);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string name = std::string(tilesets[i]) + ".cv5";
        const auto read = ReadTilesetFile(storage, name);
        ASSERT_TRUE(read.has_value()) << kinds[i].second;
        EXPECT_EQ(*read, expected[name]) << kinds[i].second;
    }
    EXPECT_FALSE(ReadTilesetFile(storage, "badlands.wpe").has_value());

    // The helper's load decodes straight into the memory it hands over where the sizes are
    // known first, and through a buffer where they are not (one zlib block, no table).
    std::vector<std::string> storageNames;
    std::string all;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string name = std::string(tilesets[i]) + ".cv5";
        storageNames.push_back("TileSet/" + name);
        all += expected[name];
        std::string one;
        EXPECT_EQ(LoadByReference(layout, {"TileSet/" + name}, &one), "") << kinds[i].second;
        EXPECT_EQ(one, expected[name]) << kinds[i].second;
    }
    std::string together;
    EXPECT_EQ(LoadByReference(layout, storageNames, &together), "");
    EXPECT_EQ(together, all);
}

TEST_F(GameStorageTest, NamesMatchInAnyLetterCaseAndTheSdVariantWins) {
    StorageWriter writer;
    writer.otherLetterCase = true;
    writer.Add("TILESET\\Jungle.VR4", "the plain one", BlockKind::Plain)
        .Add("SD/TileSet/jungle.vr4", "the SD one", BlockKind::Zlib)
        .Add("tileset/Ice.CV5", "ice", BlockKind::PlainNoTable)
        .Add("SD/TileSet/ice.wpe", "ice palette", BlockKind::Mixed)
        // A name the listing could not carry on one line is no tileset file of the picture.
        .Add("TileSet/bad\tlands.cv5", "a tab", BlockKind::Plain)
        .Add("TileSet/bad\x1blands.cv5", "an escape", BlockKind::Plain);
    writer.Write(dir_.path());

    GameStorage storage = Open();
    EXPECT_EQ(storage.TilesetFileNames(),
              (std::vector<std::string>{"ice.cv5", "ice.wpe", "jungle.vr4"}));
    EXPECT_EQ(ReadTilesetFile(storage, "JUNGLE.vr4").value_or(""), "the SD one");
    EXPECT_EQ(ReadTilesetFile(storage, "ice.cv5").value_or(""), "ice");
    EXPECT_EQ(ReadTilesetFile(storage, "ice.wpe").value_or(""), "ice palette");
}

TEST_F(GameStorageTest, AnEmptyFileReads) {
    StorageWriter writer;
    writer.Add("TileSet/desert.vf4", "", BlockKind::Plain)
        .Add("TileSet/desert.cv5", "", BlockKind::ZlibNoTable);
    writer.Write(dir_.path());
    GameStorage storage = Open();
    EXPECT_EQ(ReadTilesetFile(storage, "desert.vf4").value_or("x"), "");
    EXPECT_EQ(ReadTilesetFile(storage, "desert.cv5").value_or("x"), "");
}

// One damage to a written storage, and the parts of the one-line message it must give.
struct Damage {
    const char* what;
    BlockKind kind; // of the tileset file
    std::function<void(GameStorageTest&, const StorageLayout&)> apply;
    std::vector<std::string> message; // each part must appear
    // The damage is in what only the listing reads (the build line, the configuration, the
    // encoding table); the load of a listed file by its reference does not see it.
    bool listingOnly = false;
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.what;
}

class DamagedStorageTest : public GameStorageTest, public ::testing::WithParamInterface<Damage> {};

constexpr const char* kTilesetName = "TileSet/twilight.cv5";

const RecordPlace& TilesetRecord(const StorageLayout& layout) {
    return layout.records.at(kTilesetName);
}

void Remove(const std::string& path) {
    std::filesystem::remove(path);
}

// Big-endian u32 bytes.
std::string Big32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

TEST_P(DamagedStorageTest, EndsInOneLineNamingTheFileAndThePart) {
    const Damage& damage = GetParam();
    StorageWriter writer;
    writer.Add(kTilesetName, FileBytes("twilight", 9000), damage.kind)
        .Add("TileSet/twilight.wpe", FileBytes("palette", 1024), BlockKind::Zlib);
    const StorageLayout layout = writer.Write(dir_.path());
    damage.apply(*this, layout);

    const std::string message = OpenAndReadAll();
    ASSERT_FALSE(message.empty()) << damage.what;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    for (const std::string& part : damage.message) {
        EXPECT_NE(message.find(part), std::string::npos)
            << damage.what << ": \"" << part << "\" is not in: " << message;
    }

    // The helper's load by reference reads the same records another way.
    const std::string loaded = LoadByReference(layout, {kTilesetName});
    if (damage.listingOnly) {
        EXPECT_EQ(loaded, "") << damage.what;
        return;
    }
    ASSERT_FALSE(loaded.empty()) << damage.what;
    EXPECT_EQ(loaded.find('\n'), std::string::npos) << loaded;
    for (const std::string& part : damage.message) {
        EXPECT_NE(loaded.find(part), std::string::npos)
            << damage.what << " (load): \"" << part << "\" is not in: " << loaded;
    }
}

using G = GameStorageTest;
using L = StorageLayout;

const Damage kDamages[] = {
    {"a .build.info without a build key field",
     BlockKind::Mixed,
     [](G& t, const L&) {
         test::WriteFileBytes(t.Path(".build.info"), "Branch!STRING:0|Active!DEC:1\neu|1\n");
     },
     {".build.info", "the header", "Build Key"},
     true},
    {"a .build.info with only its header",
     BlockKind::Mixed,
     [](G& t, const L&) {
         test::WriteFileBytes(t.Path(".build.info"), "Branch!STRING:0|Build Key!HEX:16\n");
     },
     {".build.info", "no line after its header"},
     true},
    {"a build key that is no key",
     BlockKind::Mixed,
     [](G& t, const L&) {
         test::WriteFileBytes(t.Path(".build.info"), "Build Key!HEX:16|Active!DEC:1\nxyz|1\n");
     },
     {".build.info", "line 2", "build key"},
     true},
    {"a build configuration that is not there",
     BlockKind::Mixed,
     [](G& t, const L& l) { Remove(t.Path(l.buildConfig)); },
     {"Data/config/", "the build configuration that .build.info names", "no such file"},
     true},
    {"a build configuration without the encoding table",
     BlockKind::Mixed,
     [](G& t, const L& l) {
         test::WriteFileBytes(t.Path(l.buildConfig), "root = " + std::string(32, 'a') + "\n");
     },
     {"Data/config/", "the build configuration", "\"encoding\""},
     true},
    {"no index files",
     BlockKind::Mixed,
     [](G& t, const L& l) {
         for (const std::string& file : l.indexFiles) {
             Remove(t.Path(file));
         }
         for (const auto& entry : std::filesystem::directory_iterator(t.Path("Data/data"))) {
             if (entry.path().extension() == ".idx") {
                 Remove(entry.path().string());
             }
         }
     },
     {"Data/data", "the index files", "no .idx file"}},
    {"an index file cut short",
     BlockKind::Mixed,
     [](G& t, const L& l) {
         const std::string file = test::ReadFileBytes(t.Path(l.indexFiles[0]));
         test::WriteFileBytes(t.Path(l.indexFiles[0]), file.substr(0, file.size() - 5));
     },
     {".idx", "the entry block"}},
    {"an index file of another version",
     BlockKind::Mixed,
     [](G& t, const L& l) { t.Patch(l.indexFiles[0], 8, std::string("\x09\x00", 2)); },
     {".idx", "the header", "version 9"}},
    {"an index entry pointing past its data file",
     BlockKind::Mixed,
     [](G& t, const L& l) {
         // The entry's offset (the low 30 bits of its 5-byte place) moved a megabyte on.
         const RecordPlace& place = TilesetRecord(l);
         for (const std::string& index : l.indexFiles) {
             const std::string file = test::ReadFileBytes(t.Path(index));
             for (std::size_t at = 0x28; at + 18 <= file.size(); at += 18) {
                 if (file.compare(at, 9, place.encodedKey, 0, 9) == 0) {
                     t.Patch(index, at + 10, "\x10");
                 }
             }
         }
     },
     {"Data/data/data.00", "the record of TileSet/twilight.cv5", "past the end of the file"}},
    {"a data file that is not there",
     BlockKind::Mixed,
     [](G& t, const L& l) { Remove(t.Path(TilesetRecord(l).dataFile)); },
     {"Data/data/data.00", "which is not there"}},
#ifndef _WIN32
    {"a data file that is a FIFO, which nothing ever writes",
     BlockKind::Mixed,
     [](G& t, const L& l) {
         const std::string path = t.Path(TilesetRecord(l).dataFile);
         Remove(path);
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
     },
     {"Data/data/data.00", "the record of", "FIFO"}},
#endif
    {"a record header whose size disagrees with the index",
     BlockKind::Mixed,
     [](G& t, const L& l) {
         t.Patch(TilesetRecord(l).dataFile, TilesetRecord(l).offset + 16, "\x01\x02");
     },
     {"data.00", "the record of TileSet/twilight.cv5", "where the index gives"}},
    {"a block whose checksum disagrees",
     BlockKind::Plain,
     [](G& t, const L& l) {
         const RecordPlace& place = TilesetRecord(l);
         t.Patch(place.dataFile, place.offset + 30 + place.tableEnd + 100, "\x7f");
     },
     {"data.00", "BLTE block 1 of TileSet/twilight.cv5", "checksum"}},
    {"a plain block whose size disagrees with the table",
     BlockKind::Plain,
     [](G& t, const L& l) {
         const RecordPlace& place = TilesetRecord(l);
         t.Patch(place.dataFile, place.offset + 30 + 12 + 4, Big32(4000));
     },
     {"BLTE block 1 of TileSet/twilight.cv5", "where the table gives 4000 bytes"}},
    {"a zlib block whose size disagrees with the table",
     BlockKind::Zlib,
     [](G& t, const L& l) {
         const RecordPlace& place = TilesetRecord(l);
         t.Patch(place.dataFile, place.offset + 30 + 12 + 4, Big32(5000));
     },
     {"BLTE block 1 of TileSet/twilight.cv5", "inflates to"}},
    {"a zlib block whose table gives more than zlib can make of it",
     BlockKind::Zlib,
     [](G& t, const L& l) {
         const RecordPlace& place = TilesetRecord(l);
         t.Patch(place.dataFile, place.offset + 30 + 12 + 4, Big32(100u << 20));
     },
     {"BLTE block 1 of TileSet/twilight.cv5", "where the table gives 104857600 bytes"}},
    {"a block table running past the record",
     BlockKind::Zlib,
     [](G& t, const L& l) {
         const RecordPlace& place = TilesetRecord(l);
         t.Patch(place.dataFile, place.offset + 30 + 12, Big32(0x7fffffff));
     },
     {"BLTE block 1 of TileSet/twilight.cv5", "past the end of the encoded file"}},
    {"a zlib stream that does not end",
     BlockKind::ZlibUnended,
     [](G&, const L&) {},
     {"data.00", "BLTE block 3 of TileSet/twilight.cv5", "does not end"}},
    {"an encrypted block",
     BlockKind::Encrypted,
     [](G&, const L&) {},
     {"BLTE block 2 of TileSet/twilight.cv5", "encrypted"}},
    {"a record that is no BLTE",
     BlockKind::Mixed,
     [](G& t, const L& l) {
         t.Patch(TilesetRecord(l).dataFile, TilesetRecord(l).offset + 30, "BLTF");
     },
     {"the encoded file of TileSet/twilight.cv5", "BLTE signature"}},
    {"a damaged encoding table",
     BlockKind::Mixed,
     [](G& t, const L& l) {
         const RecordPlace& place = l.records.at("(encoding)");
         t.Patch(place.dataFile, place.offset + 30 + place.tableEnd + 3, "\xff\xff");
     },
     {"BLTE block 1 of the encoding table"},
     true},
};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStorageTest, ::testing::ValuesIn(kDamages));

} // namespace
} // namespace tessary::helper
