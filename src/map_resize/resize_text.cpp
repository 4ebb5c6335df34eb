#include "map_resize/resize_text.h"

#include "isom/map_messages.h"

namespace tessary {

namespace {

std::string Counted(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "1", "1 and 4", "1, 2 and 4".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

std::string KeptAndRemoved(const char* name, const RecordCount& count) {
    return std::string(name) + ": " + std::to_string(count.kept) + " kept, " +
           std::to_string(count.removed) + " removed";
}

} // namespace

std::string MapSizeText(const MapSize& size) {
    return SizeText(size.width, size.height);
}

std::string RemovedUnitsText(const MapResizeReport& report) {
    std::string text = std::to_string(report.units.removed);
    const auto& players = report.removedStartLocations;
    if (!players.empty()) {
        std::vector<std::string> numbers;
        for (std::uint32_t player : players) {
            numbers.push_back(std::to_string(player));
        }
        text += players.size() == 1 ? " (the start location of player "
                                    : " (start locations of players ";
        text += Listed(numbers) + ")";
    }
    return text;
}

std::vector<std::string> ResizeReportLines(const MapResizeReport& report) {
    return {
        "New size: " + MapSizeText(report.to) + " (was " + MapSizeText(report.from) + "), offset " +
            OffsetText(report.offset) + ".",
        "Units: " + std::to_string(report.units.kept) + " kept, " + RemovedUnitsText(report) +
            " removed.",
        KeptAndRemoved("Sprites", report.sprites) + ".",
        KeptAndRemoved("Doodads", report.doodads) + ".",
        "Locations: " + std::to_string(report.locationsMoved) + " moved, " +
            std::to_string(report.locationsCut) + " cut.",
    };
}

std::string RemovalSentence(const MapResizeReport& report) {
    std::vector<std::string> removed;
    if (report.units.removed != 0) {
        std::string units = Counted(report.units.removed, "unit", "units");
        const std::string full = RemovedUnitsText(report);
        units += full.substr(std::to_string(report.units.removed).size());
        removed.push_back(units);
    }
    if (report.sprites.removed != 0) {
        removed.push_back(Counted(report.sprites.removed, "sprite", "sprites"));
    }
    if (report.doodads.removed != 0) {
        removed.push_back(Counted(report.doodads.removed, "doodad", "doodads"));
    }
    std::string sentence;
    if (!removed.empty()) {
        sentence = "Will remove " + Listed(removed) + " outside the new map";
    }
    if (report.locationsCut != 0) {
        sentence += (sentence.empty() ? "Will cut " : "; will cut ") +
                    Counted(report.locationsCut, "location", "locations") + " at the new edges";
    }
    return sentence.empty() ? "Nothing will be removed or cut." : sentence + ".";
}

} // namespace tessary
