#pragma once

#include <string>

class QWidget;

namespace tessary {

enum class MessageIcon { None, Critical, Warning, Information };

// Message boxes titled with the application title, with an OK button only.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void Show(QWidget* parent, const std::string& text, MessageIcon icon) = 0;
};

inline constexpr const char* kApplicationTitle = "Tessary";

} // namespace tessary
