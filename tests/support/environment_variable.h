/*
 * Sets and removes variables of the running process, for tests of code that reads them.
 */
#pragma once

#include <cstdlib>
#include <string>

namespace tessary::test {

inline void SetEnvironmentVariableTo(const char* name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name, value.c_str());
#else
    ::setenv(name, value.c_str(), 1);
#endif
}

// The Windows runtime removes a variable when it is given an empty value.
inline void RemoveEnvironmentVariable(const char* name) {
#ifdef _WIN32
    ::_putenv_s(name, "");
#else
    ::unsetenv(name);
#endif
}

} // namespace tessary::test
