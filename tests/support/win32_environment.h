// msvcrt has no setenv and unsetenv; the Windows test build includes this
// before every file, so that the tests set their variables the same way on
// both systems. Setting an empty value removes the variable on Windows,
// which the code under test reads as unset either way.
#pragma once

#include <stdlib.h>

inline int setenv(const char* name, const char* value, int) {
  return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
  return _putenv_s(name, "");
}
