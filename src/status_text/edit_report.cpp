#include "status_text/edit_report.h"

#include "map_document/map_messages.h"
#include "map_resize/resize_text.h"
#include "terrain_view/map_terrain.h"

namespace tessary {

namespace {

bool Fits(std::uint64_t length, const IsomLayout& layout) {
    return length == IsomLengthFor(layout.width, layout.height);
}

std::string LayoutText(const IsomLayout& layout) {
    return SizeText(layout.width, layout.height);
}

bool SameLayout(const IsomLayout& a, const IsomLayout& b) {
    return a.width == b.width && a.height == b.height;
}

std::string Bytes(std::uint64_t length) {
    return std::to_string(length) + (length == 1 ? " byte" : " bytes");
}

// Whether the section had the length of its layout neither before the edit nor after it (a
// protected or damaged map: the edit could not make it fit).
bool FitsNoLayout(const EditRecord& edit) {
    return edit.hasIsom && !Fits(edit.lengthBefore, edit.before) &&
           !Fits(edit.lengthAfter, edit.after);
}

// The lengths behind the note of such a section: "40 bytes, 128 x 128 needs 67080; then ...".
std::string MisfitDetail(const EditRecord& edit) {
    return Bytes(edit.lengthBefore) + ", " + LayoutText(edit.before) + " needs " +
           std::to_string(IsomLengthFor(edit.before.width, edit.before.height)) + "; then " +
           Bytes(edit.lengthAfter) + ", " + LayoutText(edit.after) + " needs " +
           std::to_string(IsomLengthFor(edit.after.width, edit.after.height));
}

// The new section's length after what the edit did to it, in the sentence in full: " (31752
// bytes)". A section that fits no layout gets it in the note's detail instead, beside the
// lengths it should have.
std::string LengthText(const EditRecord& edit, bool full) {
    return full && !FitsNoLayout(edit) ? " (" + Bytes(edit.lengthAfter) + ")" : "";
}

// What became of the section: "filled", "resized from 128 x 128 to 96 x 80" (each with the
// length in full) or "unchanged (already 128 x 128)".
std::string WhatHappened(const EditRecord& edit, bool full) {
    const std::string length = LengthText(edit, full);
    if (edit.fill) {
        return "filled" + length;
    }
    if (!SameLayout(edit.before, edit.after)) {
        return "resized from " + LayoutText(edit.before) + " to " + LayoutText(edit.after) + length;
    }
    return "unchanged (already " + LayoutText(edit.after) + ")";
}

// A Save's words after "Saved NAME: ".
std::string SaveText(const EditFiles& files, const EditRecord& edit, bool full) {
    if (!edit.hasIsom) {
        return (files.original.empty() ? "no ISOM section"
                                       : files.original + " has no ISOM section") +
               "; sections unchanged";
    }
    return "ISOM section " + WhatHappened(edit, full);
}

// A repair's words after "Fixed NAME: ".
std::string RepairText(const EditFiles& files, const EditRecord& edit, bool full) {
    if (!edit.hasIsom) {
        // Nothing to put back: the changed file keeps its own section, filled when asked.
        const std::string own =
            files.changed.empty() ? "the file's own" : "that of " + files.changed;
        return (files.original.empty() ? "no ISOM section to put back"
                                       : files.original + " has no ISOM section to put back") +
               "; " + own + (edit.fill ? " filled" + LengthText(edit, full) : std::string(" kept"));
    }
    return "ISOM section" + (files.original.empty() ? "" : " of " + files.original) + " put back" +
           (files.changed.empty() ? "" : " into the sections of " + files.changed) + ", " +
           WhatHappened(edit, full);
}

// The sentence, with the lengths only in full (`full`).
std::string Sentence(const EditFiles& files, const EditRecord& edit, bool full) {
    if (edit.unchanged) {
        // Without a section to edit, "nothing written" alone would hide why nothing changed.
        return NothingWrittenText(files.target) +
               (edit.hasIsom ? "" : "; it has no ISOM section to edit");
    }
    std::string text = (edit.repair ? "Fixed " + files.target + ": " + RepairText(files, edit, full)
                                    : "Saved " + files.target + ": " + SaveText(files, edit, full));
    if (FitsNoLayout(edit)) {
        text += ", but it fits no layout before or after (protected or damaged)";
        return full ? text + ": " + MisfitDetail(edit) : text;
    }
    // A resize ahead of the other editor's leaves a section the map's "DIM " does not match
    // yet; the user is to know before opening the map anywhere.
    const IsomLayout& map = edit.mapSize;
    if (edit.hasIsom && !edit.fill && map.width != 0 && !SameLayout(edit.after, map)) {
        text += std::string("; it ") +
                (SameLayout(edit.before, map) ? "no longer fits" : "does not fit") + " the map's " +
                LayoutText(map) + " size";
    }
    return text;
}

} // namespace

std::string EditSentence(const EditFiles& files, const EditRecord& edit) {
    return Sentence(files, edit, false);
}

std::string EditSentenceInFull(const EditFiles& files, const EditRecord& edit) {
    return Sentence(files, edit, true);
}

std::string NothingWrittenText(const std::string& name) {
    return "Nothing written: " + name + " already holds exactly this map";
}

std::string MapResizedText(const std::string& target, const std::string& source,
                           const MapResizeReport& report) {
    const std::string removed = RemovedRecordsText(report, "including");
    return "Resized " + (source.empty() ? target : source) + " to " + MapSizeText(report.to) +
           " (was " + MapSizeText(report.from) + ")" +
           (source.empty() ? "" : " and saved it as " + target) +
           (removed.empty() ? "" : "; removed " + removed);
}

std::string FitSummary(const MapFit& fit) {
    return std::string(fit.Verdict()) + " (" + SizeText(fit.width, fit.height) + "; " +
           SectionFitText("ISOM", fit.isom) + ", " + SectionFitText("MTXM", fit.mtxm) + ")";
}

std::string OpenedStatusText(const std::string& name, const MapFit& fit) {
    if (fit.Fits()) {
        return "Opened " + name + " (" + SizeText(fit.width, fit.height) + ")";
    }
    return name + ": " + fit.Verdict();
}

} // namespace tessary
