#pragma once

#include "interfaces/file_system.h"

#include <string>

namespace tessary {

// A picture file's name ends in ".png", in any letter case.
bool HasPngEnding(const std::string& path);
// The name with ".png" appended unless it already ends in it.
std::string WithPngEnding(const std::string& path);

// Why the picture of `map` may not be written to `target`, or empty when it may: a picture's
// name ends in ".png", and it never replaces the map it shows, whatever name (a link, another
// path) the target gives that map.
std::string PictureTargetProblem(const FileSystem& fileSystem, const std::string& map,
                                 const std::string& target);

} // namespace tessary
