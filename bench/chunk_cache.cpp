#include "chunk_cache.h"

#include "bare_mpq.h"
#include "interfaces/archive_control.h"

#include <map>

namespace tessary::bench {

const std::string& ChunkOf(const std::string& map) {
    static std::map<std::string, std::string> chunks;
    auto found = chunks.find(map);
    if (found == chunks.end()) {
        found = chunks.emplace(map, BareReadEntry(map, kScenarioEntry)).first;
    }
    return found->second;
}

} // namespace tessary::bench
