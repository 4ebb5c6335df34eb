/*
 * Joins version numbers with dots, padding short ones with zeros on the left and never cutting
 * long ones: minor 7 gives "07", 123 stays "123".
 */
#include "forms/version_text.h"

namespace tessary {
namespace {

std::string WithLeadingZeros(int number, std::size_t digits) {
    std::string text = std::to_string(number);
    if (text.size() < digits) {
        text.insert(0, digits - text.size(), '0');
    }
    return text;
}

} // namespace

std::string VersionText(int major, int minor, int revision) {
    std::string text = std::to_string(major) + "." + WithLeadingZeros(minor, 2);
    if (revision != 0) {
        text += "." + WithLeadingZeros(revision, 4);
    }
    return text;
}

} // namespace tessary
