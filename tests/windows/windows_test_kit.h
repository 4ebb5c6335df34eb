#pragma once

#include "kit/temp_dir.h"
#include "support/wine.h"

#include <string>

namespace tessary::test {

// The test child program beside the tests.
std::string TestChildPath();

// A temporary folder's path as UTF-8, with a name only Unicode can spell.
std::string Utf8Path(const std::filesystem::path& path);
inline constexpr const char* UnicodeName = "Kärtchen \xe2\x9c\x93 \xe5\x9c\xb0\xe5\x9b\xb3";

} // namespace tessary::test
