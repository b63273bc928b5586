// The device-test dialog's fixed test label job, as the printer receives it:
// every line followed by CR LF, one NUL after the last. copyRecord is the
// whole "Q..." line.
#pragma once

#include <string>

namespace kestra::model::testing {

inline std::string TestLabelJob(const std::string& copyRecord) {
  const char* const lines[] = {
      "\x02"
      "f150",
      "\x02"
      "Kw0600",
      "\x02"
      "L",
      "z",
      "g00",
      "1911I03015003701999.12.15.20",
      "1911I040045023000044",
      "1911I05010000900001.80",
      "1911B0000500070\xB1\xBE\xB2\xBA\xC6\xBD\xD0\xC5",
      "1911B0000500340\xBF\xCB",
      "z",
      "#C0",
      "g20",
      "#H-30",
      "1911I0602550075727775767A77777A070602707C737302",
      "#R"};
  std::string job;
  for (const char* line : lines) job += std::string(line) + "\r\n";
  job += copyRecord + "\r\n";
  job += "E\r\n";
  job += '\0';
  return job;
}

}  // namespace kestra::model::testing
