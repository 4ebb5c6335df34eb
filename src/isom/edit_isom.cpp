#include "isom/edit_isom.h"

// Placeholder until the ISOM edit lands; keeps the tree linking.
namespace tessary {
std::string IsomFill(const IsomEditParams& p) {
    return std::string{static_cast<char>(p.itFlags + 16 * p.iTile),
                       static_cast<char>(p.iBorder + 16 * p.ibFlags)};
}
void EditIsom(SectRec&, IsomLayout&, const IsomEditParams&) {}
} // namespace tessary
