#include "terrain_view/picture_file.h"

#include "scenario/name_ending.h"

#include <string_view>

namespace tessary {

namespace {

constexpr std::string_view kPngEnding = ".png";

} // namespace

bool HasPngEnding(const std::string& path) {
    return EndsWithIgnoringCase(path, kPngEnding);
}

std::string WithPngEnding(const std::string& path) {
    return HasPngEnding(path) ? path : path + std::string(kPngEnding);
}

std::string PictureTargetProblem(const FileSystem& fileSystem, const std::string& map,
                                 const std::string& target) {
    if (!HasPngEnding(target)) {
        return "The picture file \"" + target +
               "\" does not end in \".png\"; give the picture a name that does. Nothing was "
               "written.";
    }
    if (fileSystem.SameFile(map, target)) {
        return "The picture file \"" + target + "\" is the map \"" + map +
               "\" itself; the picture would replace the map. Nothing was written.";
    }
    return {};
}

} // namespace tessary
