#include "cli/cli.h"

#include <ostream>

namespace tessary::cli {

int Run(int, char**, std::ostream&, std::ostream& err) {
    err << "tessary-cli: no command given\n";
    return ExitUsage;
}

} // namespace tessary::cli
