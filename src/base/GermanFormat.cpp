#include "base/GermanFormat.h"

#include <cctype>
#include <limits>

#include "base/StringUtil.h"

namespace zev {
namespace {

bool isDigitPlace(char c) { return c == '9' || c == '#'; }

struct Picture {
  bool european = false, blankZero = false, leftAlign = false;
  std::string_view mask;
};

Picture splitPicture(std::string_view picture) {
  Picture p;
  if (!picture.empty() && picture.front() == '@') {
    size_t end = picture.find(' ');
    std::string_view functions = picture.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    for (char f : functions) {
      char u = static_cast<char>(std::toupper(static_cast<unsigned char>(f)));
      if (u == 'E') p.european = true;
      if (u == 'Z') p.blankZero = true;
      if (u == 'B') p.leftAlign = true;
    }
    p.mask = end == std::string_view::npos ? std::string_view() : picture.substr(end + 1);
  } else {
    p.mask = picture;
  }
  return p;
}

// The decimal digits of |units| with at least `decimals` + 1 digits.
std::string magnitudeDigits(int64_t units, int decimals) {
  uint64_t mag = units < 0 ? static_cast<uint64_t>(-(units + 1)) + 1 : static_cast<uint64_t>(units);
  std::string digits = std::to_string(mag);
  if (static_cast<int>(digits.size()) < decimals + 1) digits.insert(0, decimals + 1 - digits.size(), '0');
  return digits;
}

std::string applyMask(const Decimal& value, std::string_view mask, bool& overflow) {
  overflow = false;
  size_t point = mask.find('.');
  int decimals = 0;
  if (point != std::string_view::npos)
    for (size_t i = point + 1; i < mask.size(); ++i) decimals += isDigitPlace(mask[i]) ? 1 : 0;
  Decimal v = value.rescaled(decimals);
  bool negative = v.units() < 0;
  std::string digits = magnitudeDigits(v.units(), decimals);
  std::string intDigits = digits.substr(0, digits.size() - decimals);
  std::string decDigits = digits.substr(digits.size() - decimals);

  std::string out(mask);
  // Integer places, right to left.
  size_t intEnd = point == std::string_view::npos ? mask.size() : point;
  int places = 0;
  for (size_t i = 0; i < intEnd; ++i) places += isDigitPlace(mask[i]) ? 1 : 0;
  if (places == 0 && intDigits == "0") intDigits.clear();  // ".99" shows 0.5 as ".50"
  size_t remaining = intDigits.size();
  bool signPlaced = !negative;
  for (size_t i = intEnd; i-- > 0;) {
    char m = mask[i];
    if (isDigitPlace(m)) {
      if (remaining > 0) out[i] = intDigits[--remaining];
      else if (!signPlaced) { out[i] = '-'; signPlaced = true; }
      else out[i] = ' ';
    } else if (m == ',') {
      // A separator left of the last digit takes the sign, so that no gap
      // opens between sign and digits ("-123,45", not "- 123,45").
      if (remaining > 0) out[i] = ',';
      else if (!signPlaced) { out[i] = '-'; signPlaced = true; }
      else out[i] = ' ';
    }
  }
  if (remaining > 0 || !signPlaced) overflow = true;
  // Decimal places, left to right.
  if (point != std::string_view::npos) {
    size_t next = 0;
    for (size_t i = point + 1; i < mask.size(); ++i)
      if (isDigitPlace(mask[i])) out[i] = decDigits[next++];
  }
  return out;
}

}  // namespace

std::string formatPicture(const Decimal& value, std::string_view picture) {
  Picture p = splitPicture(picture);
  std::string out;
  bool overflow = false;
  if (p.mask.empty()) out = value.toString();
  else out = applyMask(value, p.mask, overflow);
  if (overflow) {
    size_t point = p.mask.find('.');
    for (size_t i = 0; i < out.size(); ++i)
      if (i != point) out[i] = '*';
  }
  if (p.european)
    for (char& c : out) c = c == '.' ? ',' : c == ',' ? '.' : c;
  if (p.blankZero && value.isZero()) out.assign(out.size(), ' ');
  if (p.leftAlign) {
    std::string_view t = trimLeft(out);
    out = padRight(t, out.size());
  }
  return out;
}

std::string formatStr(const Decimal& value, int width, int decimals) {
  if (width <= 0) return {};
  std::string mask;
  if (decimals > 0 && width > decimals + 1) mask = std::string(width - decimals - 1, '9') + "." + std::string(decimals, '9');
  else mask = std::string(width, '9');
  bool overflow = false;
  std::string out = applyMask(value, mask, overflow);
  if (overflow) out.assign(static_cast<size_t>(width), '*');
  return out;
}

std::string formatDecimalComma(const Decimal& value) {
  std::string s = value.toString();
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::optional<Decimal> parseGermanDecimal(std::string_view text) {
  std::string_view s = trim(text);
  if (s.empty()) return Decimal{};
  bool negative = false;
  if (s.front() == '-' || s.front() == '+') {
    negative = s.front() == '-';
    s = trimLeft(s.substr(1));
  }
  size_t comma = s.find(',');
  std::string_view intPart = s.substr(0, comma);
  std::string_view fracPart = comma == std::string_view::npos ? std::string_view() : s.substr(comma + 1);
  if (intPart.empty() && fracPart.empty()) return std::nullopt;

  std::string digits;
  // Integer part: digits, optionally grouped by points in threes ("1.234.567").
  if (intPart.find('.') != std::string_view::npos) {
    auto groups = split(intPart, '.');
    for (size_t g = 0; g < groups.size(); ++g) {
      size_t n = groups[g].size();
      if (g == 0 ? (n < 1 || n > 3) : n != 3) return std::nullopt;
    }
  }
  for (char c : intPart) {
    if (c == '.') continue;
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits += c;
  }
  for (char c : fracPart) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits += c;
  }
  size_t firstSignificant = digits.find_first_not_of('0');
  if (firstSignificant != std::string::npos && digits.size() - firstSignificant > 18) return std::nullopt;
  if (fracPart.size() > 18) return std::nullopt;
  int64_t units = 0;
  for (char c : digits) units = units * 10 + (c - '0');
  return Decimal(negative ? -units : units, static_cast<int>(fracPart.size()));
}

Result<Money> parseAmount(std::string_view text) {
  auto d = parseGermanDecimal(text);
  std::string shown(trim(text));
  if (!d) return Status::invalid("\"" + shown + "\" ist kein gültiger Betrag (Beispiel: 1.234,50).");
  if (d->scale() > 2 && d->rescaled(2) != *d)
    return Status::invalid("\"" + shown + "\": Beträge haben höchstens zwei Nachkommastellen.");
  // Whole euros beyond 13 digits are no amount (and would not fit in cents).
  int64_t euros = d->units();
  for (int i = 0; i < d->scale(); ++i) euros /= 10;
  if (euros > 9999999999999LL || euros < -9999999999999LL) return Status::invalid(kAmountOutOfRange);
  return Money::fromCents(d->rescaled(2).units());
}

Status checkBookingAmount(Money amount) {
  if (amount.cents() >= 1000000 || amount.cents() <= -1000000) return Status::invalid(kAmountOutOfRange);
  return Status::ok();
}

Result<Money> parseBookingAmount(std::string_view text) {
  auto m = parseAmount(text);
  if (!m) return m;
  ZEV_RETURN_IF_ERROR(checkBookingAmount(*m));
  return m;
}

int64_t leadingInteger(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    if (v > (std::numeric_limits<int64_t>::max() - 9) / 10) break;  // absurdly long: keep what fits
    v = v * 10 + (s[i] - '0');
  }
  return neg ? -v : v;
}

Result<Date> parseGermanDate(std::string_view text, int currentYear) {
  auto d = Date::parseGerman(text, currentYear);
  if (!d) return Status::invalid("\"" + std::string(trim(text)) + "\" ist kein gültiges Datum (TT.MM.JJJJ).");
  return *d;
}

std::string germanMonthName(int month) {
  static const char* const names[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                      "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string germanWeekdayName(int dayOfWeek) {
  static const char* const names[] = {"Sonntag",  "Montag",  "Dienstag", "Mittwoch",
                                      "Donnerstag", "Freitag", "Samstag"};
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? names[dayOfWeek - 1] : "";
}

}  // namespace zev
