#pragma once

#include <string>

namespace tessary {

// The texts of the About box, from the program's version record.
std::string AboutCaption(); // "About Tessary..."
std::string AppNameText();  // "Tessary v1.00"
std::string AppCopyText();  // the legal notice
std::string WebPageText(const std::string& address);
std::string WebMailText(const std::string& address);
// What the shell opens for a click on the mail link.
std::string MailtoTarget(const std::string& address);

} // namespace tessary
