#pragma once

#include "app/message_boxes.h"
#include "app/shell.h"
#include "interfaces/file_system.h"

#include <string>

class QWidget;

namespace tessary {

inline constexpr const char* kReadmeFileName = "Tessary.rtf";

// The user guide beside the program.
std::string ReadmePath(const std::string& applicationFolder);

// Opens the user guide with the program the desktop associates with it, or says that it is
// missing (also when a folder has its name).
void ShowReadme(QWidget* owner, const std::string& applicationFolder, const FileSystem& files,
                Shell& shell, MessageBoxes& messages);

} // namespace tessary
