#pragma once

#include <string>

class QWidget;

namespace tessary {

enum class MessageIcon { None, Critical, Warning, Information };

// Message boxes titled with the application title.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // With an OK button only.
    virtual void Show(QWidget* parent, const std::string& text, MessageIcon icon) = 0;
    // A warning with Yes and No, No the default; `detail` is a second paragraph. True for Yes.
    virtual bool AskYesNo(QWidget* parent, const std::string& text, const std::string& detail) = 0;
};

inline constexpr const char* kApplicationTitle = "Tessary";

} // namespace tessary
