#include "members/BerlinDistrict.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/TextFunctions.h"
#include "data/KeptPosition.h"

namespace zev::members {
namespace {

constexpr size_t kStreetWidth = 45;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

void replaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
    s.replace(pos, from.size(), to);
}

std::string foldName(std::string name) {
  replaceAll(name, "é", "e");
  replaceAll(name, "á", "a");
  replaceAll(name, "í", "i");
  replaceAll(name, "straße", "str.");
  replaceAll(name, "strasse", "str.");
  replaceAll(name, "Straße", "Str.");
  replaceAll(name, "Strasse", "Str.");
  return name;
}

std::string seekKey(std::string_view plz, std::string_view name) {
  return utf8ToCp850(padRight(trim(plz), 5) + std::string(name));
}

// The first three characters of a text in upper case.
std::string firstThreeUpper(std::string_view text) {
  std::string_view t = trim(text);
  size_t pos = 0;
  for (int n = 0; n < 3 && pos < t.size(); ++n) {
    ++pos;
    while (pos < t.size() && (static_cast<unsigned char>(t[pos]) & 0xC0) == 0x80) ++pos;
  }
  return common::toUpperText(t.substr(0, pos));
}

}  // namespace

bool BerlinDistrict::isBerlin(std::string_view cPlz) {
  std::string_view p = trim(cPlz);
  return p.size() == 5 && p >= "10115" && p <= "14199";
}

BerlinDistrict::Parts BerlinDistrict::split(std::string_view street) {
  Parts parts;
  std::string s(trim(street));
  if (size_t cut = s.find("//"); cut != std::string::npos) {
    parts.cutOff = std::string(trim(std::string_view(s).substr(cut)));
    s = std::string(trimRight(std::string_view(s).substr(0, cut)));
  }
  size_t end = s.size();
  while (end > 0 && isAsciiLetter(s[end - 1])) --end;
  size_t firstDigit = s.find_first_of("0123456789");
  if (firstDigit != std::string::npos && end > firstDigit) {
    parts.letter = toUpperAscii(std::string_view(s).substr(end));
    parts.number = std::string(trim(std::string_view(s).substr(firstDigit, end - firstDigit)));
    parts.name = std::string(trimRight(std::string_view(s).substr(0, firstDigit)));
  } else {
    parts.name = s;  // no house number
  }
  parts.name = foldName(parts.name);
  return parts;
}

std::string BerlinDistrict::join(const Parts& p) {
  std::string s = p.name;
  if (!p.number.empty()) s += " " + p.number + p.letter;
  if (!p.cutOff.empty()) s += " " + p.cutOff;
  return s;
}

Result<BerlinDistrict::Outcome> BerlinDistrict::find(xbase::WorkArea& bezirk, std::string_view cPlz,
                                                     std::string_view street, std::string_view oldBeruf) {
  Outcome out;
  Parts parts = split(street);
  out.street = join(parts);
  if (parts.number.find_first_of("-/") != std::string::npos) {
    out.kind = Kind::NumberRange;
    out.beruf = "Y" + std::string(oldBeruf.substr(0, std::min<size_t>(2, oldBeruf.size())));
    return out;
  }
  data::KeptPosition keep(bezirk);
  ZEV_RETURN_IF_ERROR(bezirk.setOrder("IPLZBEZK"));
  const std::string key = seekKey(cPlz, padRight(parts.name, kStreetWidth));
  auto found = bezirk.seek(xbase::SeekKey::ofText(key));
  if (!found) return found.status();
  if (!*found) {
    // The longest beginning of the name that the directory knows.
    out.kind = Kind::StreetNotFound;
    for (size_t n = parts.name.size(); n > 0; --n) {
      auto prefix = bezirk.seek(xbase::SeekKey::ofText(seekKey(cPlz, parts.name.substr(0, n))));
      if (!prefix) return prefix.status();
      if (*prefix) {
        out.lookupAt = parts.name.substr(0, n);
        break;
      }
    }
    return out;
  }
  std::string hnr = padLeft(parts.number, 3, '0');
  while (!bezirk.eof()) {
    auto raw = bezirk.getRaw("PLZ");
    auto name = bezirk.getRaw("STRNAME");
    if (!raw || !name || padRight(*raw, 5) + padRight(*name, kStreetWidth) != key) break;
    auto h = bezirk.getText("HNR");
    auto z = bezirk.getText("ZUSATZHNR");
    if (!h || !z) return !h ? h.status() : z.status();
    if (trim(*h) == hnr && toUpperAscii(trim(*z)) == parts.letter) {
      auto district = bezirk.getText("BEZIRKNAME");
      if (!district) return district.status();
      out.kind = Kind::Found;
      out.beruf = firstThreeUpper(*district);
      return out;
    }
    ZEV_RETURN_IF_ERROR(bezirk.skip(1));
  }
  out.kind = Kind::NumberNotFound;
  out.lookupAt = parts.name;
  return out;
}

}  // namespace zev::members
