#include "app/resize_map_command.h"

#include "app/map_window.h"
#include "app/resize_map_dialog.h"
#include "file_io/out_of_memory.h"
#include "interfaces/path_text.h"
#include "map_document/map_document.h"
#include "map_resize/resize_document.h"
#include "status_text/edit_report.h"
#include "text/printable_text.h"

#include <new>

namespace tessary {

namespace {

Status Shown(AppServices& services, QWidget* owner, Status status) {
    if (!status) {
        services.messages.Show(owner, PrintableName(status.reason()), MessageIcon::Critical);
    }
    return status;
}

} // namespace

void ShowResizeMap(AppServices& services, QWidget* owner, MapWindow* map) {
    if (!map) {
        return;
    }
    const MapDocument& doc = map->Document();
    MapSize from;
    if (const auto refusal = ResizableSize(doc.Sects(), doc.Caption(), from)) {
        (void)Shown(services, owner, Status::Fail(refusal->sentence));
        return;
    }
    ResizeMapDialog dialog(
        doc.Sects(), from, doc.Caption(), map->EditParams(), owner,
        [&services](QWidget* parent, const std::string& question) {
            return services.messages.AskYesNo(parent, question, "");
        },
        services.terrain);
    if (dialog.exec() != QDialog::Accepted || !dialog.Result().ready) {
        return;
    }
    (void)ResizeMapInWindow(services, *map, dialog.Result().request);
}

Status ResizeMapInWindow(AppServices& services, MapWindow& map, const MapResizeRequest& request) {
    const std::string file = map.Caption();
    // The window's sections are what the resize starts from: written over another program's
    // newer file they would undo its work, so that is asked first, as Save asks.
    if (Status replace = map.MayReplaceFile(); !replace) {
        return replace;
    }
    MapResizeReport report;
    try {
        // A copy takes the edit, so a refusal or a failed write leaves the window as it was.
        MapDocument resized(services.fs, services.mpq, file);
        resized.Sects() = map.Document().Sects();
        resized.SetArchiveBasis(map.Document().ArchiveBasis());
        if (const auto refusal = ResizeDocument(resized, request, report)) {
            return Shown(services, &map, Status::Fail(refusal->sentence));
        }
        bool written = false;
        if (const Status status = resized.WriteChanges(file, written); !status) {
            return Shown(services, &map, status);
        }
        if (!written) {
            // The file holds these very sections, and so does the window.
            map.SetStatus(NothingWrittenText(FileNameOf(file)), NothingWrittenText(file));
            return Status::Ok();
        }
    } catch (const std::bad_alloc&) {
        return Shown(services, &map, NotEnoughMemoryToSave(file));
    }
    // As if opened anew: the size boxes, the layout and every view follow the new file.
    const Status loaded = map.LoadMap();
    emit map.DocumentChanged();
    // When the read-back fails the file holds the resized map and the window the old one: the
    // status says so beside the message.
    const std::string unread = loaded ? "" : ", but could not read it back";
    map.SetStatus(MapResizedText(FileNameOf(file), {}, report) + unread,
                  MapResizedText(file, {}, report) + unread +
                      (loaded ? "" : ": " + loaded.reason()));
    return Shown(services, &map, loaded);
}

} // namespace tessary
