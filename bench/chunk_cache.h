#pragma once

#include <string>

namespace tessary::bench {

// The chunk data ("staredit\scenario.chk") of a map, read out of the archive once per process.
const std::string& ChunkOf(const std::string& map);

} // namespace tessary::bench
