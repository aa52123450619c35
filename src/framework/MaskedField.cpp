#include "framework/MaskedField.h"

#include <algorithm>
#include <vector>

#include "base/CodePage.h"
#include "base/GermanFormat.h"
#include "base/Platform.h"
#include "base/StringUtil.h"
#include "framework/FieldText.h"
#include "framework/Ui.h"
#include "framework/Utf32.h"

namespace zev::fw {
namespace {

bool isDigit(char32_t c) { return MaskPicture::isDigit(c); }

// The value of n digits at text[from], or nothing when one is not a digit.
std::optional<int> digitsAt(const std::u32string& text, size_t from, size_t n) {
  if (from + n > text.size()) return std::nullopt;
  int v = 0;
  for (size_t i = from; i < from + n; ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    v = v * 10 + static_cast<int>(text[i] - U'0');
  }
  return v;
}

std::u32string twoDigits(int v) {
  return {static_cast<char32_t>(U'0' + v / 10 % 10), static_cast<char32_t>(U'0' + v % 10)};
}

bool truthy(std::string_view s) {
  std::string u = toUpperAscii(trim(s));
  return u == "J" || u == "Y" || u == "T" || u == "W";
}

}  // namespace

// A number's text taken apart: sign, integer digits, decimal digits, and the
// caret as a place in one of the two digit runs.
struct MaskedField::NumberText {
  bool neg = false;
  std::u32string intDigits;
  std::u32string decDigits;
  bool caretInDecimals = false;
  size_t caretIndex = 0;
};

MaskedField::MaskedField(MaskedContext context, const Value& xValue, std::string_view cPicture)
    : ctx_(std::move(context)), picture_(cPicture) {
  configure(xValue);
  setValue(xValue);
}

void MaskedField::setPicture(std::string_view cPicture, const Value& xValue) {
  picture_ = std::string(cPicture);
  configure(xValue);
  setValue(pic_.unformatted() ? Value(std::string()) : xValue);
}

void MaskedField::configure(const Value& xValue) {
  std::string note;
  pic_ = MaskPicture::parse(picture_, &note);
  if (!note.empty() && ctx_.developerNote) ctx_.developerNote(note);
  decSep_ = pic_.european() ? U',' : U'.';
  otherSep_ = pic_.european() ? U'.' : U',';
  intPlaces_ = decPlaces_ = 0;
  const std::u32string& t = pic_.templ();
  if (pic_.unformatted()) {
    type_ = 'U';
    maxLength_ = xValue.isNumber() ? static_cast<int>(xValue.number().rescaled(0).units()) : 0;
  } else if (pic_.dateFunction() || xValue.isDate()) {
    type_ = 'D';
    if (!pic_.dateFunction()) pic_ = MaskPicture::parse(pic_.european() ? "@DE" : "@D");
    maxLength_ = 10;
  } else if (xValue.isLogical() || t == U"L" || t == U"l") {
    type_ = 'L';
    pic_ = MaskPicture::parse("L");
    maxLength_ = 1;
  } else if (xValue.isNumber()) {
    bool numeric = std::all_of(t.begin(), t.end(), [](char32_t c) { return c == U'9' || c == U',' || c == U'.'; });
    if (!numeric) {
      // A number with a picture for text is shown as empty text.
      type_ = 'C';
      maxLength_ = static_cast<int>(t.size());
      return;
    }
    type_ = 'N';
    size_t point = t.find(U'.');
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] == U'9') (point == std::u32string::npos || i < point ? intPlaces_ : decPlaces_)++;
    if (intPlaces_ == 0 && decPlaces_ == 0) {
      // No places in the picture: the width of the value's default text.
      decPlaces_ = std::max(0, xValue.number().scale());
      intPlaces_ = 10 - (decPlaces_ > 0 ? decPlaces_ + 1 : 0);
      maxLength_ = 10;
    } else {
      maxLength_ = static_cast<int>(t.size());
    }
  } else {
    type_ = 'C';
    if (pic_.link()) maxLength_ = 5000;
    else if (xValue.isText() && !xValue.text().empty()) maxLength_ = static_cast<int>(utf8Length(xValue.text()));
    else maxLength_ = static_cast<int>(t.size());
  }
}

void MaskedField::setMaxLength(int n) {
  if (type_ == 'C' || type_ == 'U') maxLength_ = n;
}

std::string MaskedField::numberText(const Decimal& n) const {
  std::u32string s = toU32(n.toString());
  for (char32_t& c : s)
    if (c == U'.') c = decSep_;
  return toUtf8(s);
}

Decimal MaskedField::numberValue(std::string_view text) const {
  std::u32string s;
  for (char32_t c : toU32(trim(text))) {
    if (c == otherSep_ || c == U' ') continue;
    s += c == decSep_ ? U'.' : c;
  }
  if (!s.empty() && s[0] == U'+') s.erase(0, 1);
  return Decimal::parse(toUtf8(s)).value_or(Decimal());
}

// ---------------------------------------------------------------------------
// Text and caret

bool MaskedField::fixedLayout() const { return type_ == 'D' || type_ == 'L' || pic_.hasLiterals(); }

std::u32string MaskedField::blankText() const {
  if (!fixedLayout()) return {};
  std::u32string t = pic_.templ();
  for (size_t i = 0; i < t.size(); ++i)
    if (pic_.isPlace(i)) t[i] = U' ';
  return t;
}

std::u32string MaskedField::layoutText(std::u32string_view raw) const {
  if (!fixedLayout()) {
    std::u32string out;
    for (size_t i = 0; i < raw.size(); ++i) {
      char32_t c = raw[i] == U'\r' || raw[i] == U'\n' ? U' ' : raw[i];
      out += pic_.upperAll() ? MaskPicture::upper(c) : c;
    }
    return out;
  }
  std::u32string out = blankText();
  const std::u32string& t = pic_.templ();
  bool sameShape = raw.size() == t.size();
  for (size_t i = 0; sameShape && i < t.size(); ++i)
    if (!pic_.isPlace(i) && raw[i] != t[i]) sameShape = false;
  if (sameShape) {
    for (size_t i = 0; i < t.size(); ++i)
      if (pic_.isPlace(i) && raw[i] != U' ') out[i] = pic_.accept(i, raw[i]) ? pic_.accept(i, raw[i]) : U' ';
    return out;
  }
  size_t pos = nextPlace(0);
  for (char32_t c : raw) {
    if (pos >= out.size()) break;
    if (char32_t a = pic_.accept(pos, c)) {
      out[pos] = a;
      pos = nextPlace(pos + 1);
    }
  }
  return out;
}

std::string MaskedField::text() const { return toUtf8(text_); }

std::string MaskedField::selectedText() const { return toUtf8(text_.substr(selStart(), selEnd() - selStart())); }

void MaskedField::setCaret(size_t caret, std::optional<size_t> anchor) {
  caret_ = std::min(caret, text_.size());
  anchor_ = std::min(anchor.value_or(caret_), text_.size());
}

void MaskedField::moveCaret(size_t pos, bool extend) {
  caret_ = std::min(pos, text_.size());
  if (!extend) anchor_ = caret_;
}

bool MaskedField::allSelected() const { return !text_.empty() && selStart() == 0 && selEnd() == text_.size(); }

bool MaskedField::allBlank() const {
  for (size_t i = 0; i < text_.size(); ++i)
    if (pic_.isPlace(i) && text_[i] != U' ') return false;
  return true;
}

size_t MaskedField::nextPlace(size_t pos) const {
  size_t size = fixedLayout() ? pic_.templ().size() : text_.size();
  while (pos < size && !pic_.isPlace(pos)) ++pos;
  return std::min(pos, size);
}

size_t MaskedField::previousPlace(size_t pos) const {
  while (pos > 0) {
    --pos;
    if (pic_.isPlace(pos)) return pos;
  }
  return std::u32string::npos;
}

void MaskedField::remember() { undo_ = Snapshot{text_, caret_, anchor_}; }
void MaskedField::changed() { modified_ = true; }

void MaskedField::setText(std::string_view text) {
  point_.reset();
  if (isNumber()) {
    NumberText n;
    Decimal d = numberValue(text);
    n.neg = d.units() < 0;
    std::u32string digits = toU32(Decimal(n.neg ? -d.units() : d.units(), d.scale()).toString());
    size_t point = digits.find(U'.');
    n.intDigits = digits.substr(0, point);
    if (point != std::u32string::npos) n.decDigits = digits.substr(point + 1);
    joinNumber(n);
  } else {
    text_ = layoutText(toU32(text));
  }
  caret_ = anchor_ = 0;
}

void MaskedField::setValue(const Value& v) {
  point_.reset();
  switch (type_) {
    case 'N': {
      Decimal n = v.isNumber() ? v.number() : v.isText() ? numberValue(v.text()) : Decimal();
      text_ = toU32(numberText(n.rescaled(decPlaces_)));
      shownValue_ = v.isNil() ? Value() : Value(n);
      break;
    }
    case 'D': {
      Date d;
      if (v.isDate()) d = v.date();
      else if (v.isText()) d = Date::parseGerman(v.text(), ctx_.currentYear ? ctx_.currentYear() : Platform::system().today().year()).value_or(Date());
      text_ = toU32(d.toGerman());
      shownValue_ = v.isNil() ? Value() : Value(d);
      break;
    }
    case 'L': {
      bool b = v.isLogical() ? v.logical() : v.isText() && truthy(v.text());
      text_ = v.isNil() ? U" " : (b ? U"J" : U"N");
      shownValue_ = v.isNil() ? Value() : Value(b);
      break;
    }
    default: {
      std::string s = v.isText() ? v.text() : displayText(v);
      text_ = layoutText(toU32(trimRight(s)));
      shownValue_ = v.isNil() ? Value() : v.isText() ? v : Value(s);
      break;
    }
  }
  shownText_ = text_;
  caret_ = anchor_ = 0;
  modified_ = false;
  undo_.reset();
}

Value MaskedField::getValue() const {
  if (text_ == shownText_ && !shownValue_.isNil()) return shownValue_;
  switch (type_) {
    case 'N':
      return Value(numberValue(text()).rescaled(decPlaces_));
    case 'D':
      return Value(dateOfText().value_or(Date()));
    case 'L':
      return Value(!text_.empty() && truthy(text()));
    default:
      if (fixedLayout() && allBlank()) return Value(std::string());
      return Value(std::string(trimRight(text())));
  }
}

// ---------------------------------------------------------------------------
// Keys

void MaskedField::typeText(std::string_view text) {
  for (char32_t c : toU32(text)) key(KeyStroke::character(c));
}

KeyOutcome MaskedField::key(const KeyStroke& k) {
  if (k.key != Key::Char) point_.reset();
  switch (k.key) {
    case Key::Char:
      return isNumber() ? typeIntoNumber(k.ch) : typeIntoBuffer(k.ch);
    case Key::Backspace:
      return isNumber() ? deleteInNumber(true) : backspaceBuffer();
    case Key::Delete:
      return isNumber() ? deleteInNumber(false) : deleteBuffer();
    case Key::Left:
      moveCaret(caret_ > 0 ? caret_ - 1 : 0, k.shift);
      return KeyOutcome::Handled;
    case Key::Right:
      moveCaret(caret_ + 1, k.shift);
      return KeyOutcome::Handled;
    case Key::Home:
      moveCaret(0, k.shift);
      return KeyOutcome::Handled;
    case Key::End:
      moveCaret(text_.size(), k.shift);
      return KeyOutcome::Handled;
    case Key::Enter:
      if (isNumber()) return KeyOutcome::Handled;  // swallowed in number fields
      if (bAction && lEnterAction) {
        bAction(text());
        return KeyOutcome::Handled;
      }
      return KeyOutcome::PressDefault;
    case Key::Escape:
      return KeyOutcome::PressCancel;
    case Key::Tab:
      return KeyOutcome::FocusNext;
    case Key::BackTab:
      return KeyOutcome::FocusPrevious;
    case Key::Insert:
      insertToggled_ = !insertToggled_;
      return KeyOutcome::Handled;
    case Key::Undo: {
      if (!undo_ || lReadOnly) return KeyOutcome::Refused;
      Snapshot now{text_, caret_, anchor_};
      text_ = undo_->text;
      caret_ = undo_->caret;
      anchor_ = undo_->anchor;
      undo_ = now;
      changed();
      return KeyOutcome::Handled;
    }
    case Key::SelectAll:
      anchor_ = 0;
      caret_ = text_.size();
      return KeyOutcome::Handled;
  }
  return KeyOutcome::Refused;
}

bool MaskedField::removeSelection(std::u32string& text, size_t& caret) const {
  size_t s = selStart(), e = selEnd();
  if (s == e) return false;
  if (fixedLayout()) {
    for (size_t i = s; i < e && i < text.size(); ++i)
      if (pic_.isPlace(i)) text[i] = U' ';
  } else {
    text.erase(s, e - s);
  }
  caret = s;
  return true;
}

KeyOutcome MaskedField::typeIntoBuffer(char32_t c) {
  if (lReadOnly) return KeyOutcome::Refused;
  if (type_ == 'L') {
    char32_t a = pic_.accept(0, c);
    if (!a) return KeyOutcome::Refused;
    remember();
    text_ = std::u32string(1, a);
    caret_ = anchor_ = 1;
    changed();
    return KeyOutcome::Handled;
  }
  if (!pic_.allowed().empty() && pic_.allowed().find(c) == std::u32string::npos) return KeyOutcome::Refused;
  if (isDate() && c == U' ') {
    // A blank at the first position clears the date; elsewhere it is ignored.
    if (caret_ != 0 && !allSelected()) return KeyOutcome::Refused;
    remember();
    text_ = blankText();
    caret_ = anchor_ = 0;
    changed();
    return KeyOutcome::Handled;
  }

  std::u32string t = text_;
  size_t caret = caret_;
  if (allSelected()) {
    t = blankText();
    caret = 0;
  } else {
    removeSelection(t, caret);
  }

  if (fixedLayout()) {
    const std::u32string& tmpl = pic_.templ();
    // A fixed character typed (the point of a date, the colon of a time)
    // moves the caret behind the next such character.
    // Right behind that character already (the caret skipped it after the
    // part was full) it is simply taken.
    if (!MaskPicture::isDigit(c) && caret > 0 && caret <= tmpl.size() && tmpl[caret - 1] == c &&
        !pic_.isPlace(caret - 1))
      return KeyOutcome::Handled;
    if (!MaskPicture::isDigit(c) && tmpl.find(c, caret) != std::u32string::npos && !pic_.isPlace(tmpl.find(c, caret))) {
      caret_ = anchor_ = tmpl.find(c, caret) + 1;
      return KeyOutcome::Handled;
    }
    size_t pos = caret;
    while (pos < t.size() && !pic_.isPlace(pos)) ++pos;
    if (pos >= t.size()) return KeyOutcome::Refused;
    char32_t a = pic_.accept(pos, c);
    if (!a) return KeyOutcome::Refused;
    if (isDate() || insertToggled_) {
      t[pos] = a;  // dates overwrite
    } else {
      std::vector<size_t> places;
      for (size_t i = 0; i < t.size(); ++i)
        if (pic_.isPlace(i)) places.push_back(i);
      size_t k = std::find(places.begin(), places.end(), pos) - places.begin();
      if (t[places.back()] != U' ') return KeyOutcome::Refused;  // full
      for (size_t j = places.size() - 1; j > k; --j) t[places[j]] = t[places[j - 1]];
      t[pos] = a;
      for (size_t i : places)
        if (t[i] != U' ' && !pic_.accept(i, t[i])) return KeyOutcome::Refused;
    }
    caret = pos + 1;
    while (caret < t.size() && !pic_.isPlace(caret)) ++caret;
  } else {
    if (maxLength_ > 0 && t.size() >= static_cast<size_t>(maxLength_)) return KeyOutcome::Refused;
    t.insert(caret, 1, c);
    for (size_t i = 0; i < t.size(); ++i) {
      char32_t a = pic_.accept(i, t[i]);
      if (!a) return KeyOutcome::Refused;
      t[i] = a;
    }
    ++caret;
  }

  remember();
  text_ = t;
  caret_ = anchor_ = caret;
  changed();
  if (isDate() && !formsValidDate()) checkDate();
  if (pic_.templ() == U"99:99") applyTimeRules();
  return KeyOutcome::Handled;
}

KeyOutcome MaskedField::backspaceBuffer() {
  if (lReadOnly) return KeyOutcome::Refused;
  if (isDate()) {
    // Backspace only moves the caret back; with the whole date selected it clears it.
    if (allSelected()) {
      remember();
      text_ = blankText();
      caret_ = anchor_ = 0;
      changed();
      return KeyOutcome::Handled;
    }
    if (caret_ == 0) return KeyOutcome::Refused;
    moveCaret(caret_ - 1, false);
    return KeyOutcome::Handled;
  }
  std::u32string t = text_;
  size_t caret = caret_;
  if (!removeSelection(t, caret)) {
    if (caret == 0) return KeyOutcome::Refused;
    if (fixedLayout()) {
      size_t pos = previousPlace(caret);
      if (pos == std::u32string::npos) return KeyOutcome::Refused;
      size_t next = pos;
      for (size_t i = pos + 1; i < t.size(); ++i) {
        if (!pic_.isPlace(i)) continue;
        t[next] = t[i];
        next = i;
      }
      t[next] = U' ';
      caret = pos;
    } else {
      t.erase(caret - 1, 1);
      --caret;
    }
  }
  remember();
  text_ = t;
  caret_ = anchor_ = caret;
  changed();
  return KeyOutcome::Handled;
}

KeyOutcome MaskedField::deleteBuffer() {
  if (lReadOnly) return KeyOutcome::Refused;
  if (isDate()) {
    // Delete works in a date only on the whole, selected text.
    if (!allSelected()) return KeyOutcome::Refused;
    remember();
    text_ = blankText();
    caret_ = anchor_ = 0;
    changed();
    return KeyOutcome::Handled;
  }
  std::u32string t = text_;
  size_t caret = caret_;
  if (!removeSelection(t, caret)) {
    if (caret >= t.size()) return KeyOutcome::Refused;
    if (fixedLayout()) {
      size_t pos = nextPlace(caret);
      if (pos >= t.size()) return KeyOutcome::Refused;
      size_t next = pos;
      for (size_t i = pos + 1; i < t.size(); ++i) {
        if (!pic_.isPlace(i)) continue;
        t[next] = t[i];
        next = i;
      }
      t[next] = U' ';
    } else {
      t.erase(caret, 1);
    }
  }
  remember();
  text_ = t;
  caret_ = anchor_ = caret;
  changed();
  return KeyOutcome::Handled;
}

void MaskedField::applyTimeRules() {
  if (text_.size() != 5) return;
  if (isDigit(text_[0]) && text_[0] > U'2') text_[0] = U'2';
  auto hours = digitsAt(text_, 0, 2);
  if (!hours) return;
  int h = *hours;
  if (auto minutes = digitsAt(text_, 3, 2); minutes && *minutes > 59) {
    ++h;  // 13:75 becomes 14:00
    text_.replace(3, 2, U"00");
  }
  if (h > 24) h = 24;
  text_.replace(0, 2, twoDigits(h));
  if (h == 24) text_.replace(3, 2, U"00");
}

// ---------------------------------------------------------------------------
// Dates

bool MaskedField::formsValidDate() const {
  auto d = digitsAt(text_, 0, 2), m = digitsAt(text_, 3, 2), y = digitsAt(text_, 6, 4);
  return d && m && y && Date::isValidYmd(*y, *m, *d);
}

void MaskedField::reportDate(const std::string& part) {
  if (!ctx_.ui) return;
  ctx_.ui->messageBox({"Fehler", "Fehler: " + part + "\r\n\r\nGeben Sie ein\r\ngültiges Datum ein!", Buttons::Ok,
                       MessageIcon::Exclamation, 0});
}

bool MaskedField::checkDate() {
  if (!isDate()) return true;
  auto d = digitsAt(text_, 0, 2), m = digitsAt(text_, 3, 2), y = digitsAt(text_, 6, 4);
  // Keeps the first `keep` characters, blanks the rest, puts the caret behind them.
  auto keepPrefix = [this](size_t keep) {
    std::u32string t = blankText();
    t.replace(0, keep, text_.substr(0, keep));
    text_ = t;
    caret_ = anchor_ = keep;
  };
  if (d && *d > 31) {
    reportDate("Tag");
    keepPrefix(0);
    return false;
  }
  if (m && *m > 12) {
    reportDate("Monat");
    keepPrefix(3);
    return false;
  }
  if (d && m && (*m == 4 || *m == 6 || *m == 9 || *m == 11) && *d > 30) {
    reportDate("Monat " + std::to_string(*m));
    keepPrefix(3);
    return false;
  }
  if (d && m && *m == 2 && *d > 29) {
    reportDate("Monat Februar");
    keepPrefix(3);
    return false;
  }
  if (d && m && y) {
    if (*m == 2 && *d == 29 && !Date::isLeapYear(*y)) {
      reportDate(std::to_string(*y) + " ist kein Schaltjahr");
      keepPrefix(6);
      return false;
    }
    if (!Date::isValidYmd(*y, *m, *d)) {
      reportDate("Datum");
      keepPrefix(0);
      return false;
    }
  }
  return true;
}

std::optional<Date> MaskedField::dateOfText() const {
  if (allBlank()) return Date();
  auto part = [this](size_t from, size_t n) {
    std::string s;
    for (size_t i = from; i < from + n && i < text_.size(); ++i)
      if (text_[i] != U' ') s += static_cast<char>(text_[i]);
    return s;
  };
  std::string d = part(0, 2), m = part(3, 2), y = part(6, 4);
  if (d.empty() || m.empty() || y.empty()) return std::nullopt;
  int year = ctx_.currentYear ? ctx_.currentYear() : Platform::system().today().year();
  auto date = Date::parseGerman(d + "." + m + "." + y, year);
  if (!date || date->isEmpty()) return std::nullopt;
  return date;
}

void MaskedField::finishEntry() {
  if (isDate()) {
    if (allBlank()) {
      if (text_ != blankText()) text_ = blankText();
      return;
    }
    std::u32string before = text_;
    if (auto d = dateOfText()) {
      text_ = toU32(d->toGerman());
    } else {
      // Something that is no date is not silently dropped: the person is
      // told, and the field shows the date it held before (blank when none)
      // so that a save does not erase a stored date.
      reportDate("Datum");
      text_ = shownText_.size() == blankText().size() ? shownText_ : blankText();
    }
    if (text_ != before) {
      caret_ = anchor_ = 0;
      changed();
    }
  } else if (isNumber()) {
    if (point_ && point_->typed.size() == 3) (void)pointWasThousands();
    point_.reset();
    std::u32string before = text_;
    joinNumber(splitNumber());
    if (text_ != before) changed();
  }
}

bool MaskedField::holdsNoDate() const { return isDate() && !allBlank() && !dateOfText(); }

bool MaskedField::refuseNoDate() {
  if (!holdsNoDate()) return false;
  reportDate("Datum");
  return true;
}

void MaskedField::enter() {
  if (isDate() && !insertToggled_) caret_ = anchor_ = 0;
  if (bPre) {
    std::string t = text();
    bPre(t);
    if (t != text()) {
      setText(t);
      changed();
    }
  }
}

void MaskedField::leave() {
  finishEntry();
  if (bPost) bPost(text());
}

std::optional<SafeLink> MaskedField::doubleClick(size_t pos) {
  if (bAction) bAction(text());
  auto [begin, end] = SafeLink::wordBounds(text_, pos);
  anchor_ = begin;
  caret_ = end;
  return SafeLink::fromWord(toUtf8(text_.substr(begin, end - begin)));
}

bool MaskedField::paste(std::string_view pasted) {
  if (lReadOnly) return false;
  point_.reset();
  int year = ctx_.currentYear ? ctx_.currentYear() : Platform::system().today().year();
  if (isNumber()) {
    auto d = pic_.european() ? parseGermanDecimal(pasted) : Decimal::parse(trim(pasted));
    // "12.75" without a comma: the point is the decimal point, as when typed.
    if (!d && pic_.european()) d = Decimal::parse(trim(pasted));
    if (!d) return false;
    NumberText n;
    n.neg = d->units() < 0;
    std::u32string digits = toU32(Decimal(n.neg ? -d->units() : d->units(), d->scale()).toString());
    size_t point = digits.find(U'.');
    n.intDigits = digits.substr(0, point);
    if (point != std::u32string::npos) n.decDigits = digits.substr(point + 1);
    n.caretIndex = n.intDigits.size();
    if (!numberFits(n)) return false;
    remember();
    joinNumber(n);
    changed();
    return true;
  }
  if (isDate()) {
    auto d = Date::parseGerman(pasted, year);
    if (!d) return false;
    remember();
    text_ = toU32(d->toGerman());
    caret_ = anchor_ = text_.size();
    changed();
    return true;
  }
  std::u32string t = text_;
  size_t caret = caret_;
  if (allSelected()) {
    t = blankText();
    caret = 0;
  } else {
    removeSelection(t, caret);
  }
  for (char32_t c : toU32(pasted)) {
    if (c == U'\r' || c == U'\n') c = U' ';
    if (!pic_.allowed().empty() && pic_.allowed().find(c) == std::u32string::npos) continue;
    if (fixedLayout()) {
      size_t pos = nextPlace(caret);
      if (pos >= t.size()) break;
      char32_t a = pic_.accept(pos, c);
      if (!a) continue;
      t[pos] = a;
      caret = pos + 1;
    } else {
      if (maxLength_ > 0 && t.size() >= static_cast<size_t>(maxLength_)) break;
      char32_t a = pic_.accept(caret, c);
      if (!a) continue;
      t.insert(caret, 1, a);
      ++caret;
    }
  }
  remember();
  text_ = t;
  caret_ = anchor_ = std::min(caret, t.size());
  changed();
  return true;
}

// ---------------------------------------------------------------------------
// Numbers

MaskedField::NumberText MaskedField::splitNumber() const {
  NumberText n;
  n.neg = !text_.empty() && text_[0] == U'-';
  size_t signLen = n.neg ? 1 : 0;
  size_t sep = text_.find(decSep_);
  size_t intEnd = sep == std::u32string::npos ? text_.size() : sep;
  for (size_t i = signLen; i < intEnd; ++i)
    if (isDigit(text_[i])) n.intDigits += text_[i];
  if (sep != std::u32string::npos)
    for (size_t i = sep + 1; i < text_.size(); ++i)
      if (isDigit(text_[i])) n.decDigits += text_[i];
  if (caret_ <= intEnd) {
    n.caretIndex = std::min(std::max(caret_, signLen) - signLen, n.intDigits.size());
  } else {
    n.caretInDecimals = true;
    n.caretIndex = caret_ - sep - 1;
  }
  return n;
}

void MaskedField::joinNumber(const NumberText& in) {
  NumberText n = in;
  // Leading zeros go; an empty integer part is "0".
  while (n.intDigits.size() > 1 && n.intDigits[0] == U'0') {
    n.intDigits.erase(0, 1);
    if (!n.caretInDecimals && n.caretIndex > 0) --n.caretIndex;
  }
  if (n.intDigits.empty()) n.intDigits = U"0";
  if (n.decDigits.size() > static_cast<size_t>(decPlaces_)) n.decDigits.resize(decPlaces_);
  while (n.decDigits.size() < static_cast<size_t>(decPlaces_)) n.decDigits += U'0';
  size_t signLen = n.neg ? 1 : 0;
  text_ = (n.neg ? U"-" : U"") + n.intDigits;
  if (decPlaces_ > 0) text_ += decSep_ + n.decDigits;
  if (!n.caretInDecimals || decPlaces_ == 0)
    caret_ = signLen + std::min(n.caretIndex, n.intDigits.size());
  else
    caret_ = signLen + n.intDigits.size() + 1 + std::min(n.caretIndex, static_cast<size_t>(decPlaces_));
  anchor_ = caret_;
}

bool MaskedField::numberFits(const NumberText& in) const {
  std::u32string digits = in.intDigits;
  while (digits.size() > 1 && digits[0] == U'0') digits.erase(0, 1);
  if (digits.empty()) digits = U"0";
  size_t intNeeded = (digits == U"0" && intPlaces_ == 0) ? 0 : digits.size();
  if (intNeeded + (in.neg ? 1 : 0) > static_cast<size_t>(intPlaces_)) return false;
  size_t length = (in.neg ? 1 : 0) + digits.size() + (decPlaces_ > 0 ? 1 + decPlaces_ : 0);
  return maxLength_ <= 0 || length <= static_cast<size_t>(maxLength_);
}

bool MaskedField::pointWasThousands() {
  if (!point_) return false;
  NumberText n = splitNumber();
  n.intDigits = point_->intDigits + point_->typed;
  n.decDigits.clear();
  n.caretInDecimals = true;
  n.caretIndex = 0;
  point_.reset();
  if (!numberFits(n)) return false;
  remember();
  joinNumber(n);
  changed();
  return true;
}

KeyOutcome MaskedField::typeIntoNumber(char32_t c) {
  if (lReadOnly) return KeyOutcome::Refused;
  if (pic_.european() && decPlaces_ > 0 && (c == U',' || c == U'.')) {
    if (c == U',' && point_) return pointWasThousands() ? KeyOutcome::Handled : KeyOutcome::Refused;
    if (c == U'.' && point_) {
      // A second point: the group before it was a thousands group.
      point_->intDigits += point_->typed;
      point_->typed.clear();
      return KeyOutcome::Handled;
    }
    if (c == U'.') {
      NumberText n = splitNumber();
      if (!n.caretInDecimals) point_ = TypedPoint{n.intDigits == U"0" ? U"" : n.intDigits, U""};
    }
  } else if (point_ && isDigit(c)) {
    point_->typed += c;
    if (point_->typed.size() > static_cast<size_t>(decPlaces_)) return KeyOutcome::Handled;  // kept for a comma
  } else {
    point_.reset();
  }
  if (c == U',' || c == U'.') {
    size_t sep = text_.find(decSep_);
    if (sep == std::u32string::npos) return KeyOutcome::Refused;
    caret_ = anchor_ = sep + 1;
    return KeyOutcome::Handled;
  }
  if (c == U'-' || c == U'+') {
    NumberText n = splitNumber();
    bool neg = c == U'-';
    if (n.neg == neg) {
      if (neg) caret_ = anchor_ = 1;
      return KeyOutcome::Handled;
    }
    n.neg = neg;
    if (neg && !numberFits(n)) return KeyOutcome::Refused;  // no room for the sign
    n.caretInDecimals = false;
    n.caretIndex = 0;
    remember();
    joinNumber(n);
    changed();
    return KeyOutcome::Handled;
  }
  if (!isDigit(c)) return KeyOutcome::Refused;

  // Work on a copy: a refused key leaves everything as it was.
  std::u32string savedText = text_;
  size_t savedCaret = caret_, savedAnchor = anchor_;
  auto restore = [&] {
    text_ = savedText;
    caret_ = savedCaret;
    anchor_ = savedAnchor;
    return KeyOutcome::Refused;
  };
  if (hasSelection()) {
    size_t s = selStart(), e = selEnd();
    size_t sep = text_.find(decSep_);
    bool sepInside = sep != std::u32string::npos && sep >= s && sep < e;
    text_ = text_.substr(0, s) + (sepInside ? std::u32string(1, decSep_) : U"") + text_.substr(e);
    caret_ = anchor_ = s;
  }
  NumberText n = splitNumber();
  if (!n.caretInDecimals) {
    if (n.caretIndex == 0 && c == U'0') {
      n.intDigits = U"0";  // "0" at the first position replaces the integer part
      n.caretIndex = 1;
    } else if (n.intDigits == U"0") {
      n.intDigits = std::u32string(1, c);
      n.caretIndex = 1;
    } else {
      n.intDigits.insert(n.caretIndex, 1, c);
      ++n.caretIndex;
    }
  } else {
    if (n.caretIndex >= static_cast<size_t>(decPlaces_)) return restore();
    n.decDigits.insert(n.caretIndex, 1, c);
    ++n.caretIndex;
  }
  if (!numberFits(n)) return restore();
  undo_ = Snapshot{savedText, savedCaret, savedAnchor};
  joinNumber(n);
  changed();
  return KeyOutcome::Handled;
}

KeyOutcome MaskedField::deleteInNumber(bool backwards) {
  if (lReadOnly) return KeyOutcome::Refused;
  Snapshot before{text_, caret_, anchor_};
  if (hasSelection()) {
    size_t s = selStart(), e = selEnd();
    size_t sep = text_.find(decSep_);
    bool sepInside = sep != std::u32string::npos && sep >= s && sep < e;
    text_ = text_.substr(0, s) + (sepInside ? std::u32string(1, decSep_) : U"") + text_.substr(e);
    caret_ = anchor_ = s;
    NumberText n = splitNumber();
    joinNumber(n);
  } else {
    NumberText n = splitNumber();
    if (backwards) {
      if (caret_ == 0) return KeyOutcome::Refused;
      char32_t prev = text_[caret_ - 1];
      if (prev == decSep_) {
        // Over the separator: the digit in front of it goes.
        if (!n.intDigits.empty()) n.intDigits.pop_back();
        n.caretInDecimals = false;
        n.caretIndex = n.intDigits.size();
      } else if (prev == U'-') {
        n.neg = false;
        n.caretIndex = 0;
      } else if (!n.caretInDecimals) {
        n.intDigits.erase(n.caretIndex - 1, 1);
        --n.caretIndex;
      } else {
        n.decDigits.erase(n.caretIndex - 1, 1);
        --n.caretIndex;
      }
    } else {
      if (caret_ >= text_.size()) return KeyOutcome::Refused;
      char32_t at = text_[caret_];
      if (at == decSep_) {
        // Over the separator: the digit behind it goes.
        if (!n.decDigits.empty()) n.decDigits.erase(0, 1);
        n.caretInDecimals = false;
        n.caretIndex = n.intDigits.size();
      } else if (at == U'-') {
        n.neg = false;
        n.caretIndex = 0;
      } else if (!n.caretInDecimals) {
        n.intDigits.erase(n.caretIndex, 1);
      } else {
        n.decDigits.erase(n.caretIndex, 1);
      }
    }
    joinNumber(n);
  }
  if (text_ == before.text && caret_ == before.caret) return KeyOutcome::Handled;
  undo_ = before;
  changed();
  return KeyOutcome::Handled;
}

}  // namespace zev::fw
