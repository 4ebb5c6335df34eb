#include "isom/map_document.h"

#include "scenario/byte_codec.h"
#include "scenario/out_of_memory.h"

#include <new>

namespace tessary {

namespace {
const std::string kDim = "DIM ";
const std::string kIsom = "ISOM";
} // namespace

MapDocument::MapDocument(FileSystem& fs, ArchiveControl& mpq, std::string caption)
    : fs_(fs), mpq_(mpq), caption_(std::move(caption)) {}

ReadResult MapDocument::ReadSects(const std::string& FileName) {
    return tessary::ReadSects(fs_, mpq_, FileName, sects_);
}

Status MapDocument::WriteSects(const std::string& FileName) {
    return tessary::WriteSects(fs_, mpq_, FileName, sects_);
}

// Each step below builds what it makes before it replaces anything, so a std::bad_alloc leaves
// the sections held as they were or as the edit made them, and the file as it was.
Status MapDocument::LoadMap() {
    try {
        const ReadResult read = ReadSects(caption_);
        if (!read.status) {
            return read.status;
        }
        readLength_ = read.chunkLength;
        layout_ = DimLayout();
    } catch (const std::bad_alloc&) {
        return NotEnoughMemoryToOpen(caption_);
    }
    MapWid = static_cast<std::int32_t>(layout_.width);
    MapHei = static_cast<std::int32_t>(layout_.height);
    return Status::Ok();
}

Status MapDocument::SaveMap(const IsomEditParams& params) {
    try {
        EditIsom(sects_.Find(kIsom), layout_, params);
        return WriteSects(caption_);
    } catch (const std::bad_alloc&) {
        return NotEnoughMemoryToSave(caption_);
    }
}

Status MapDocument::Repair(const IsomEditParams& params) {
    return Repair(params, caption_, caption_);
}

Status MapDocument::Repair(const IsomEditParams& params, const std::string& changedFile,
                           const std::string& target) {
    bool read = false;
    try {
        return RepairWithin(params, changedFile, target, read);
    } catch (const std::bad_alloc&) {
        return read ? NotEnoughMemoryToSave(target) : NotEnoughMemoryToOpen(changedFile);
    }
}

Status MapDocument::RepairWithin(const IsomEditParams& params, const std::string& changedFile,
                                 const std::string& target, bool& read) {
    std::int32_t slot = 0;
    sects_.FindSect(kIsom, slot);
    const bool holdsIsom = slot != 0;
    const std::string kept = sects_.Slot(slot).Data;
    const IsomLayout keptLayout = layout_;

    // Read into a fresh list so that a file that cannot be read leaves this one untouched.
    SectionList reread;
    const ReadResult reading = tessary::ReadSects(fs_, mpq_, changedFile, reread);
    // An archive without the scenario entry is written with the sections held here.
    if (!reading.status && !reading.noScenarioEntry) {
        return reading.status;
    }
    read = true;
    if (reading.status) {
        sects_ = std::move(reread);
    }

    if (holdsIsom) {
        SectRec& isom = sects_.Find(kIsom);
        isom.Size = static_cast<std::int32_t>(kept.size());
        isom.Data = kept;
        layout_ = keptLayout;
        EditIsom(isom, layout_, params);
    } else {
        // Nothing to put back: the file's own ISOM keeps the layout of its "DIM ", and only a
        // fill applies.
        if (reading.status) {
            layout_ = DimLayout();
        }
        if (params.fill) {
            EditIsom(sects_.Find(kIsom), layout_, params);
        }
    }
    caption_ = target;
    return WriteSects(caption_);
}

IsomLayout MapDocument::DimLayout() const {
    std::int32_t slot = 0;
    sects_.FindSect(kDim, slot);
    const std::string dim(sects_.Slot(slot).Data);
    return {static_cast<std::uint32_t>(BytesToNum(dim, 1, 2)),
            static_cast<std::uint32_t>(BytesToNum(dim, 3, 2))};
}

} // namespace tessary
