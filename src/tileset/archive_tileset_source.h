#pragma once

#include "interfaces/archive_control.h"
#include "interfaces/file_system.h"
#include "tileset/tileset_source.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tessary {

// The classic game's archives, in the order they are searched: the first that holds an entry
// wins, as the game's own patch archive overrides the expansion's, which overrides the base
// game's.
inline constexpr const char* kClassicGameArchives[] = {"patch_rt.mpq", "BrooDat.mpq",
                                                       "StarDat.mpq"};

// The files of a tileset the classic archives hold, each looked for in every archive.
inline constexpr const char* kTilesetEndings[] = {"cv5", "vx4", "vr4", "wpe", "vf4"};

// Tileset entries `tileset\<name>.<ending>` of the classic archives in a game folder, read
// through the archive control (so a damaged archive ends only the helper's process).
class ArchiveTilesetSource final : public TilesetSource {
public:
    ArchiveTilesetSource(FileSystem& fileSystem, ArchiveControl& archives,
                         const std::string& gameFolder);

    // The archives found in the folder (names matched without regard to letter case), in the
    // order they are searched; empty when the folder holds none.
    const std::vector<std::string>& Archives() const { return archives_; }

    std::string Describe() const override;
    Status ReadTilesetFile(const std::string& name, const std::string& ending,
                           TilesetFile& file) override;

private:
    // Reads every file of the tileset from the archives at once (one trip to the helper for
    // each archive still needed) and holds them until they are asked for.
    Status ReadAllFiles(const std::string& name);
    Status ReadOneFile(const std::string& name, const std::string& ending, TilesetFile& file);
    // Whether the archive is a regular file that can be opened: the helper opens it itself,
    // and an open of a FIFO or a device there would wait, or read, without end.
    Status CheckArchive(const std::string& archive, const std::string& what) const;
    static std::string EntryName(const std::string& name, const std::string& ending);
    static Status Take(const std::string& archive, const std::string& entry, std::string& bytes,
                       TilesetFile& file);

    FileSystem& fileSystem_;
    ArchiveControl& control_;
    std::string gameFolder_;
    std::vector<std::string> archives_;
    std::string heldName_;
    std::map<std::string, TilesetFile> held_; // by ending, until handed on
    std::set<std::string> absent_;            // the endings no archive holds
};

} // namespace tessary
