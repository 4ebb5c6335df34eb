/*
 * Words the advice by the target's form: text containing "://" or starting with "mailto:" counts
 * as an address, anything else as a file.
 */
#include "forms/shell_messages.h"

namespace tessary {

std::string NothingOpenedMessage(const std::string& target) {
    const bool address = target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
    return "No program could open " + target + ": the desktop has no program set up for it. " +
           (address ? "Copy the address into your browser or mail program."
                    : "Open the file with a program of your choice.");
}

} // namespace tessary
