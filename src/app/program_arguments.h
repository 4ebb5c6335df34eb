#pragma once

#include <string>
#include <vector>

namespace tessary {

// What the desktop program answers on the command line without starting its windows, so that
// it needs no display for it.
enum class EarlyAnswer { None, Help, Version };

// --help (-h, -?) or --version (-v) anywhere before "--"; the first one given wins.
EarlyAnswer FindEarlyAnswer(const std::vector<std::string>& arguments);

std::string ProgramHelpText();
std::string ProgramVersionText();

} // namespace tessary
