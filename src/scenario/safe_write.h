#pragma once

#include "interfaces/file_system.h"

#include <string>

namespace tessary {

// Temporary files of a save lie beside their target and carry a short name that says what
// they are, so that any target whose own name is valid can be saved, and a save interrupted by
// a crash leaves something recognisable that a later save into the folder clears away.
extern const char* const TemporaryPrefix;
std::string NewTemporaryPath(const std::string& target);
// Removes the temporaries beside `target` that no running save claims.
void RemoveLeftoverTemporaries(FileSystem& fs, const std::string& target);

// Readies the replacement of `target` (links already followed): refuses a target that is not a
// regular file or that the user may not write, waits for other saves into its folder (they
// stay out while `lock` lives) and clears away leftover temporaries.
Status BeginReplacement(FileSystem& fs, const std::string& target, std::unique_ptr<FileHold>& lock);

// Whether a new file must reach the disk before the call returns. Files that only feed a later
// step, whose own result is flushed before it replaces anything, need not.
enum class Durability { Flushed, Unflushed };

// Writes `bytes` into a new file at `path`.
Status WriteNewFile(FileSystem& fs, const std::string& path, const std::string& bytes,
                    Durability durability = Durability::Flushed);
Status CopyFileContents(FileSystem& fs, const std::string& from, const std::string& to,
                        Durability durability = Durability::Flushed);

// Replaces `target` by `finished` (a complete file in the same folder): owner, group and
// permission bits kept,
// renamed in one step, folder synced. On failure `finished` is removed and `target` is untouched.
Status CommitReplacement(FileSystem& fs, const std::string& finished, const std::string& target);

// Replaces the file at `target` (links followed) with `bytes` so that at every moment the
// target holds either its old content or the new one.
Status ReplaceFileSafely(FileSystem& fs, const std::string& target, const std::string& bytes);

} // namespace tessary
