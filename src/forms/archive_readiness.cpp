/*
 * Builds the user's text from a fixed lead-in and a reason picked by error code; a code without a
 * case keeps "Unknown".
 */
#include "forms/archive_readiness.h"

namespace tessary {

std::string ArchiveNotReadyMessage(std::int32_t code) {
    const char* reason = "Unknown";
    // The labels exceed the signed range, so the code is compared as unsigned: -2063597566 matches
    // 0x85000002.
    switch (static_cast<std::uint32_t>(code)) {
    case 0x85000002u:
        reason = "Can't find StarEdit.exe";
        break;
    case 0x85000003u:
        reason = "Wrong version of StarEdit.exe.  Need SC/BW 1.07";
        break;
    case 0x85000004u:
        reason = "StarEdit.exe is running.  It must be closed before running this";
        break;
    default:
        break;
    }
    return std::string("Orvane did not initialize properly!\r\nReason:  ") + reason;
}

} // namespace tessary
