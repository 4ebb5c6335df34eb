#pragma once

#include <string>

class QWidget;

namespace tessary {

// The desktop's "open": a file with the program associated with it, an address (a web page,
// a "mailto:" link) with the user's browser or mail program. False when nothing opened it.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool Open(QWidget* owner, const std::string& target) = 0;
};

} // namespace tessary
