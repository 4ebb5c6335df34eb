#include "map_resize/resize_document.h"

namespace tessary {

std::optional<ResizeRefusal> ResizeDocument(MapDocument& doc, const MapResizeRequest& request,
                                            MapResizeReport& report) {
    ResizedSections planned;
    if (auto refusal = PlanMapResize(doc.Sects(), request, doc.Caption(), planned)) {
        return refusal;
    }
    ApplyMapResize(doc.Sects(), planned);
    report = planned.report;
    return std::nullopt;
}

} // namespace tessary
