#pragma once

#include <cstdint>
#include <string>

namespace tessary {

class MapDocument;

// Whether one size-dependent section has the length the map's "DIM " size asks for.
struct SectionFit {
    bool present = false;
    std::uint64_t length = 0;
    std::uint64_t expected = 0;
    bool Fits() const { return present && length == expected; }
};

// How a map's terrain sections fit its size: what `check` reports and the windows show.
struct MapFit {
    std::uint32_t width = 0, height = 0;
    bool hasDim = false;
    SectionFit isom, mtxm;
    bool Fits() const { return isom.Fits() && mtxm.Fits(); }
    // Only an ISOM section that no longer matches tiles which still fit the size is what
    // another editor's resize leaves behind; the repair cannot mend the other misfits.
    bool NeedsRepair() const { return hasDim && mtxm.Fits() && isom.present && !isom.Fits(); }
    // The verdict in words: "fits", "needs the repair", or why the repair cannot help.
    const char* Verdict() const;
};

// The fit of a loaded map's sections.
MapFit FitOf(const MapDocument& doc);

// "ISOM 1234 bytes (needs 5678)", "MTXM missing": one section's part of a report line.
std::string SectionFitText(const char* name, const SectionFit& fit);

} // namespace tessary
