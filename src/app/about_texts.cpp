#include "app/about_texts.h"

#include "forms/version_text.h"
#include "tessary_version.h"

namespace tessary {

std::string AboutCaption() {
    return std::string("About ") + version::ProductName + "...";
}

std::string AppNameText() {
    return std::string(version::ProductName) + " v" +
           VersionText(version::Major, version::Minor, version::Revision);
}

std::string AppCopyText() {
    return version::LegalCopyright;
}

std::string WebPageText(const std::string& address) {
    return "Brenvik's Realm - " + address;
}

std::string WebMailText(const std::string& address) {
    return "E-mail:  " + address;
}

std::string MailtoTarget(const std::string& address) {
    return "mailto:" + address;
}

} // namespace tessary
