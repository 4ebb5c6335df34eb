#include "app/readme_command.h"

#include "interfaces/path_text.h"

namespace tessary {

std::string ReadmePath(const std::string& applicationFolder) {
    return JoinPath(applicationFolder, kReadmeFileName);
}

void ShowReadme(QWidget* owner, const std::string& applicationFolder, const FileSystem& files,
                Shell& shell, MessageBoxes& messages) {
    std::string path = ReadmePath(applicationFolder);
    if (files.FileExists(path)) {
        shell.Open(owner, path);
        return;
    }
    messages.Show(owner, "Could not find Tessary.rtf!", MessageIcon::Critical);
}

} // namespace tessary
