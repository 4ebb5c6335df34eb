#pragma once

#include "map_check/map_fit.h"
#include "map_document/map_document.h"
#include "map_resize/map_resize.h"

#include <string>

namespace tessary {

// The files an edit's sentence names, each as the program shows a file (the window: its name;
// the command line: its quoted, printable path). `original` and `changed` are empty when they
// are the file written: a Save or a repair in the window, an edit saved in place.
struct EditFiles {
    std::string target;   // the file written (or, when nothing was, the one that holds the map)
    std::string original; // the file the edited sections came from (in a repair, the original)
    std::string changed;  // a repair's: the file whose other sections were kept
};

// What a Save or a repair did, in one sentence without its closing full stop, the same for the
// window and the command line. In full, as the command line prints it and the status line's
// tooltip shows it, it gives the new section's length:
//   "Saved NAME: ISOM section resized from 128 x 128 to 96 x 80 (31752 bytes)"
//   "Fixed NAME: ISOM section put back, filled (67080 bytes)"
//   "Nothing written: NAME already holds exactly this map"
// followed by a note when the section no longer fits the map's size, or fits no layout at all
// (in full with the lengths behind it). The status line itself shows it without the lengths,
// so that its notes stay in sight.
std::string EditSentence(const EditFiles& files, const EditRecord& edit);
std::string EditSentenceInFull(const EditFiles& files, const EditRecord& edit);

// The sentence when a file already held exactly what a command would have written.
std::string NothingWrittenText(const std::string& name);

// What a whole-map resize did, in one sentence without its closing full stop: "Resized NAME to
// 96 x 80 (was 128 x 128); removed 88 units, including the start locations of players 1 and 2,
// 10 sprites and 72 doodads". `source` names the file resized when it is not `target`, the
// file written.
std::string MapResizedText(const std::string& target, const std::string& source,
                           const MapResizeReport& report);

// A map's fit in the words of `check`: "fits (128 x 128; ISOM 67080 bytes, MTXM 32768 bytes)".
std::string FitSummary(const MapFit& fit);

// The status line after a map is opened: its size, or (in the words of `check`) why its
// sections do not fit it.
std::string OpenedStatusText(const std::string& name, const MapFit& fit);

} // namespace tessary
