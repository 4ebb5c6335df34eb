#pragma once

#include "interfaces/archive_control.h"
#include "interfaces/file_system.h"
#include "isom/edit_isom.h"
#include "scenario/scenario_io.h"
#include "scenario/section_list.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tessary {

// One open scenario: its file (the caption), its sections and the size it had when opened.
// The map window shows it; the command-line companion drives it the same way.
class MapDocument {
public:
    MapDocument(FileSystem& fs, ArchiveControl& mpq, std::string caption);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption) { caption_ = std::move(caption); }

    // The size read from "DIM " when the file was opened; every 16-bit value fits.
    std::int32_t MapWid = 0;
    std::int32_t MapHei = 0;

    void FindSect(const std::string& sID, std::int32_t& slot) const { sects_.FindSect(sID, slot); }
    void InsSect(const std::string& sID, std::optional<std::int32_t> sNumD = std::nullopt) {
        sects_.InsSect(sID, sNumD);
    }
    void DelSect(std::int32_t sNumD) { sects_.DelSect(sNumD); }

    ReadResult ReadSects(const std::string& FileName);
    Status WriteSects(const std::string& FileName);

    // Reads the caption's file and its size. Fails (with a sentence naming the file) when the
    // file cannot be read or is an archive without scenario data.
    Status LoadMap();
    // Applies the edit the boxes describe, then writes the caption's file.
    Status SaveMap(const IsomEditParams& params);
    // Re-reads the caption's file (as another editor left it), puts back the ISOM data this
    // document holds, applies the edit and writes the file.
    Status Repair(const IsomEditParams& params);
    // The same with the changed file read from `changedFile` and the result written to
    // `target`; the caption is then `target`.
    Status Repair(const IsomEditParams& params, const std::string& changedFile,
                  const std::string& target);

    // The number of chunk bytes LoadMap read (a join may give more: it writes whole headers).
    std::size_t ReadLength() const { return readLength_; }

    const SectionList& Sects() const { return sects_; }
    SectionList& Sects() { return sects_; }
    // The layout of the ISOM data held, at first MapWid x MapHei.
    const IsomLayout& Layout() const { return layout_; }

private:
    // Repair without the memory guard; `read` turns true once the changed file is read.
    Status RepairWithin(const IsomEditParams& params, const std::string& changedFile,
                        const std::string& target, bool& read);
    // The size the "DIM " section of the sections held gives.
    IsomLayout DimLayout() const;

    FileSystem& fs_;
    ArchiveControl& mpq_;
    std::string caption_;
    SectionList sects_;
    IsomLayout layout_;
    std::size_t readLength_ = 0;
};

} // namespace tessary
