#include "isom/map_document.h"

#include "scenario/byte_codec.h"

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

Status MapDocument::LoadMap() {
    const ReadResult read = ReadSects(caption_);
    if (read.outcome != ReadOutcome::Read) {
        return read.status;
    }
    const std::string& dim = sects_.Find(kDim).Data;
    MapWid = static_cast<std::int32_t>(BytesToNum(dim, 1, 2));
    MapHei = static_cast<std::int32_t>(BytesToNum(dim, 3, 2));
    layout_ = {static_cast<std::uint32_t>(MapWid), static_cast<std::uint32_t>(MapHei)};
    return Status::Ok();
}

Status MapDocument::SaveMap(const IsomEditParams& params) {
    EditIsom(sects_.Find(kIsom), layout_, params);
    return WriteSects(caption_);
}

Status MapDocument::Repair(const IsomEditParams& params) {
    std::int32_t slot = 0;
    sects_.FindSect(kIsom, slot);
    const bool holdsIsom = slot != 0;
    const std::string kept = sects_.Slot(slot).Data;
    const IsomLayout keptLayout = layout_;

    // Read into a fresh list so that a file that cannot be read leaves this one untouched.
    SectionList reread;
    const ReadResult read = tessary::ReadSects(fs_, mpq_, caption_, reread);
    if (read.outcome == ReadOutcome::Failed) {
        return read.status;
    }
    if (read.outcome == ReadOutcome::Read) {
        sects_ = std::move(reread);
    }

    if (holdsIsom) {
        SectRec& isom = sects_.Find(kIsom);
        isom.Size = static_cast<std::int32_t>(kept.size());
        isom.Data = kept;
        layout_ = keptLayout;
        EditIsom(isom, layout_, params);
    } else if (params.UseNewIsom) {
        // Nothing to put back: the file's own ISOM keeps its layout, and only a fill applies.
        EditIsom(sects_.Find(kIsom), layout_, params);
    }
    return WriteSects(caption_);
}

} // namespace tessary
