#include "letters/dialog/LetterType.h"

#include <algorithm>
#include <cstdio>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"

namespace zev::letters {

const std::vector<LetterType>& letterTypes() {
  static const std::vector<LetterType> types = {
      {LetterKind::Resignation, 1011, "Austrittsbestätigung", "AU", "Austrittsbestätigung", "AUSTCTRL.RRW",
       "LAUST_NR"},
      {LetterKind::Termination, 1012, "Kündigung durch den Verein", "EN", "Kündigung durch Verein", "ENDECTRL.RRW",
       "LENDE_NR"},
      {LetterKind::Serial, 1013, "Serienbrief", "SE", "Serienbrief", "SBRFCTRL.RRW", "LSBRF_NR"},
  };
  return types;
}

const LetterType& letterTypeOf(LetterKind kind) {
  for (const LetterType& t : letterTypes())
    if (t.kind == kind) return t;
  return letterTypes().front();
}

const LetterType* letterTypeByRadio(int radio) {
  for (const LetterType& t : letterTypes())
    if (t.radio == radio) return &t;
  return nullptr;
}

LetterSettings parseLetterSettings(const std::string& stored) {
  LetterSettings s;
  std::string padded = padRight(stored, 7);
  s.textBlock = std::string(trim(padded.substr(0, 3)));
  s.topLines = static_cast<int>(leadingInteger(trim(padded.substr(3, 2))));
  s.margin = static_cast<int>(leadingInteger(trim(padded.substr(5, 2))));
  return s;
}

std::string formatLetterSettings(const LetterSettings& s) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d%02d", std::clamp(s.topLines, 0, 99), std::clamp(s.margin, 0, 99));
  return padRight(s.textBlock.substr(0, 3), 3) + buf;
}

}  // namespace zev::letters
