// Class QD_MASKED, the masked edit: a single-line field that accepts only what its picture
// allows, as a model of keys, caret and text. The Qt layer feeds it key
// presses and shows its text and caret; tests type into it directly.
//
// Types (from the initial value, or the picture): "C" text, "N" number, "D"
// date ("dd.mm.yyyy"), "L" logical ("J"/"N"), "U" unformatted text.
// - Text, date and logical fields keep an editing buffer that applies the
//   picture. Dates overwrite, the others insert. After each character typed
//   into a date the parts typed so far are checked; an impossible day or
//   month is reported ("Fehler: Monat 4" …) and the field keeps its valid
//   beginning. Leaving a date completes a short entry ("1.2.20" becomes
//   "01.02.2020") by the century rule.
// - A time picture "99:99" keeps hours and minutes in range as they are typed.
// - Numbers show the plain value with the field's decimal separator; typing
//   "," or "." jumps behind the separator, "-" and "+" set the sign, digits are
//   inserted, and a keystroke whose result does not fit the picture is
//   refused.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Decimal.h"
#include "framework/KeyStroke.h"
#include "framework/MaskPicture.h"
#include "framework/SafeLink.h"
#include "framework/Ui.h"
#include "framework/Value.h"

namespace zev::fw {



// What a masked edit needs from its surroundings.
struct MaskedContext {
  Ui* ui = nullptr;                                       // the date check's message box
  std::function<int()> currentYear;                       // the century rule for two-digit years
  std::function<void(const std::string&)> developerNote;  // notes for the developer (log)
};

class MaskedField {
 public:
  MaskedField(MaskedContext context, const Value& xValue, std::string_view cPicture);

  // Callbacks: bPre runs when the field gets the focus and may change the
  // text; bPost runs once when the field loses it; bAction runs on Enter
  // (when lEnterAction) and on a double-click and returns whether it acted.
  std::function<void(std::string& text)> bPre;
  std::function<void(const std::string& text)> bPost;
  std::function<bool(const std::string& text)> bAction;
  bool lEnterAction = true;
  bool lReadOnly = false;

  // Changes picture and type; "U" switches formatting off, the maximum
  // length then comes from xValue (a number).
  void setPicture(std::string_view cPicture, const Value& xValue);
  const std::string& picture() const { return picture_; }
  char fieldType() const { return type_; }
  int maxLength() const { return maxLength_; }
  void setMaxLength(int n);

  // Number <-> text with the field's decimal separator ("1234,5" for "@E").
  std::string numberText(const Decimal& n) const;
  // Text -> number: the other separator is dropped, the decimal separator
  // read as the point; anything that is no number reads as 0.
  // Routine VAL2.
  Decimal numberValue(std::string_view text) const;

  // Shows a value (the dialog's scatter). The field is then unmodified.
  void setValue(const Value& v);
  // The value of the text: text without trailing blanks, number, date,
  // logical. While the text is still the one setValue showed, exactly the
  // value shown, so saving an unchanged field changes nothing.
  Value getValue() const;
  // Replaces the text as a program does (the picture applies).
  void setText(std::string_view text);
  std::string text() const;

  // Caret and selection (anchor .. caret), in characters.
  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  bool hasSelection() const { return caret_ != anchor_; }
  std::string selectedText() const;
  void setCaret(size_t caret, std::optional<size_t> anchor = std::nullopt);

  // One key press.
  KeyOutcome key(const KeyStroke& k);
  // Types a whole text, key by key (tests, and the view's input methods).
  void typeText(std::string_view text);
  // Inserts a text from the clipboard; false when the field refuses it.
  bool paste(std::string_view text);

  // Focus: Enter puts the caret of a date to its start and runs bPre; Leave
  // completes the entry (finishEntry) and runs bPost.
  void enter();
  void leave();
  // Completes the entry as leaving the field does, without bPost: a date is
  // completed or, when it is no date, reported and set back to the date it
  // showed before (blank when none); a number is
  // written in its plain form.
  void finishEntry();

  // A date field holding a text that is no date (not blank).
  bool holdsNoDate() const;
  // Reports a date field holding no date ("Fehler: Datum"), keeping the
  // text for the person to correct; true when it did.
  bool refuseNoDate();

  // Checks the parts of a date typed so far and reports the first that is
  // impossible; returns false after such a report.
  bool checkDate();

  // A double-click at a character position: runs bAction, then returns the
  // address under the caret when it is a checked web or mail address.
  std::optional<SafeLink> doubleClick(size_t pos);

  // The hint shown when the mouse rests over the field.
  void setTip(std::string text) { tip_ = std::move(text); }
  const std::string& tip() const { return tip_; }

  // Whether the person changed the text (or the field rewrote it) since the
  // last setValue.
  bool modified() const { return modified_; }
  void clearModified() { modified_ = false; }

 private:
  struct Snapshot {
    std::u32string text;
    size_t caret = 0, anchor = 0;
  };

  void configure(const Value& xValue);
  bool isNumber() const { return type_ == 'N'; }
  bool isDate() const { return type_ == 'D'; }
  bool fixedLayout() const;
  std::u32string blankText() const;
  std::u32string layoutText(std::u32string_view raw) const;
  bool allSelected() const;
  bool allBlank() const;
  size_t selStart() const { return std::min(caret_, anchor_); }
  size_t selEnd() const { return std::max(caret_, anchor_); }
  size_t nextPlace(size_t pos) const;
  size_t previousPlace(size_t pos) const;
  void remember();
  void changed();
  void moveCaret(size_t pos, bool extend);

  // Text, date, logical and unformatted fields.
  KeyOutcome typeIntoBuffer(char32_t c);
  bool removeSelection(std::u32string& text, size_t& caret) const;
  KeyOutcome backspaceBuffer();
  KeyOutcome deleteBuffer();
  void applyTimeRules();
  bool formsValidDate() const;
  void reportDate(const std::string& part);
  std::optional<Date> dateOfText() const;

  // Numbers.
  struct NumberText;
  NumberText splitNumber() const;
  void joinNumber(const NumberText& n);
  bool numberFits(const NumberText& n) const;
  KeyOutcome typeIntoNumber(char32_t c);
  KeyOutcome deleteInNumber(bool backwards);

  // A point typed into the integer part of a German amount: a decimal point
  // ("12.75" is 12,75) unless a comma follows, which makes it a thousands
  // separator ("1.234,56"); so does a third digit behind it when the entry
  // ends ("1.234"). The integer digits before it and the digits typed since.
  struct TypedPoint {
    std::u32string intDigits, typed;
  };
  std::optional<TypedPoint> point_;
  // The digits behind a typed point are integer digits after all.
  bool pointWasThousands();

  MaskedContext ctx_;
  std::string picture_;
  MaskPicture pic_;
  char type_ = 'C';
  int maxLength_ = 0;  // 0: no limit
  int intPlaces_ = 0, decPlaces_ = 0;
  char32_t decSep_ = U'.', otherSep_ = U',';
  std::u32string text_;
  size_t caret_ = 0, anchor_ = 0;
  bool insertToggled_ = false;
  std::optional<Snapshot> undo_;
  Value shownValue_;
  std::u32string shownText_;
  bool modified_ = false;
  std::string tip_;
};

}  // namespace zev::fw
