#pragma once

#include <cstdint>
#include <string>

class QWidget;

namespace tessary {

// Flag bits of the file dialog.
inline constexpr std::uint32_t kOfnOverwritePrompt = 0x0002; // ask before overwriting
inline constexpr std::uint32_t kOfnHideReadOnly = 0x0004;    // no read-only box
inline constexpr std::uint32_t kOfnFileMustExist = 0x1000;   // the chosen file must exist
inline constexpr std::uint32_t kOfnFlags = 0x1006;

// The one open/save dialog of the run. Its file name, filter ("desc|pattern|desc|pattern")
// and flags outlive each showing. A confirmed choice leaves the chosen path in FileName and
// moves the working folder to that file's folder.
class FileDialog {
public:
    virtual ~FileDialog() = default;

    std::string FileName;
    std::string Filter;
    std::uint32_t Flags = 0;
    // The filter the next showing starts on, counted from 1; 0 starts on the first. Each
    // showing uses it once and sets it back to 0, so no later command inherits it.
    std::size_t FilterIndex = 0;

    // True when the user confirmed a choice; false on cancel or any failure.
    virtual bool ShowOpen(QWidget* parent) = 0;
    virtual bool ShowSave(QWidget* parent) = 0;
};

} // namespace tessary
