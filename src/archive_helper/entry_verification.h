#pragma once

#include <string>
#include <string_view>

namespace tessary::helper {

// Opens the closed archive afresh and compares the stored entry with `bytes`, so that a save
// never installs an archive that does not give back what was put into it. Throws ArchiveFailure
// when the two differ or the entry cannot be read.
void VerifyEntry(const std::string& archive, const std::string& entry, std::string_view bytes);

} // namespace tessary::helper
