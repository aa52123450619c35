// The three kinds of letters to members and what each is bound to: the run
// key LAUFNR of its control rows, its title, the control-list layout and
// the field of the association record that remembers its last settings.
#pragma once

#include <string>
#include <vector>

namespace zev::letters {

enum class LetterKind { Resignation, Termination, Serial };

struct LetterType {
  LetterKind kind;
  int radio;                  // the radio button on the page "Brieftyp"
  const char* caption;        // the radio button's text
  const char* laufnr;         // "AU", "EN", "SE"
  const char* title;          // used in messages and as the report title
  const char* controlList;    // layout of the control list
  const char* settingsField;  // ZEVSTAM2: text block (3) + top lines (2) + margin (2)
};

const std::vector<LetterType>& letterTypes();
const LetterType& letterTypeOf(LetterKind kind);
// nullptr when the id is no type's radio button.
const LetterType* letterTypeByRadio(int radio);

// The remembered settings of a type as ZEVSTAM2 keeps them: "BR1" + "07" + "05".
struct LetterSettings {
  std::string textBlock;
  int topLines = 0;
  int margin = 0;
};
LetterSettings parseLetterSettings(const std::string& stored);
std::string formatLetterSettings(const LetterSettings& s);

}  // namespace zev::letters
