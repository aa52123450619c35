#include "members/DuplicateCandidates.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "base/Trimmed.h"

namespace zev::members {

namespace {

std::string padded(std::string_view text, size_t width) {
  std::string t = utf8ToCp850(std::string(text));
  if (t.size() > width) t.resize(width);
  t.append(width - t.size(), ' ');
  return t;
}

std::string text(const xbase::WorkArea& a, const char* f) { return trimmed(a.getText(f).valueOr("")); }

bool sameText(std::string_view a, std::string_view b) { return toUpperAscii(trimmed(a)) == toUpperAscii(trimmed(b)); }

}  // namespace

std::optional<std::string> DuplicateCandidates::sameMember(xbase::WorkArea& mitglied, std::string_view name,
                                                           std::string_view vname, Date gebdat) {
  data::KeptPosition keep(mitglied);
  if (!mitglied.setOrder("IMITGNAM").isOk()) return std::nullopt;
  std::string key = padded(name, 30) + padded(vname, 25) + gebdat.toDtos();
  auto found = mitglied.seek(xbase::SeekKey::ofText(key));
  if (!found || !*found) return std::nullopt;
  return text(mitglied, "MITGNR");
}

std::optional<std::string> DuplicateCandidates::sameSecondPerson(xbase::WorkArea& miperson, std::string_view name,
                                                                 std::string_view vname, Date gebdat) {
  if (trimmed(name).empty()) return std::nullopt;
  data::KeptPosition keep(miperson);
  std::string want = std::string(trimmed(name)).substr(0, 25);
  if (!miperson.goTop().isOk()) return std::nullopt;
  while (!miperson.eof()) {
    if (sameText(text(miperson, "NAME2").substr(0, 25), want) && sameText(text(miperson, "VNAME2"), vname) &&
        miperson.getDate("GEBDAT2").valueOr(Date()) == gebdat)
      return text(miperson, "MITGNR");
    if (!miperson.skip().isOk()) break;
  }
  return std::nullopt;
}

std::vector<std::string> DuplicateCandidates::formerMemberNotes(xbase::WorkArea& mitgverw, std::string_view name,
                                                                Date gebdat) {
  std::vector<std::string> lines;
  if (trimmed(name).empty() || gebdat.isEmpty()) return lines;
  if (mitgverw.fieldIndex("GEBDAT") < 0 || mitgverw.fieldIndex("NAME") < 0) return lines;
  data::KeptPosition keep(mitgverw);
  if (!mitgverw.goTop().isOk()) return lines;
  while (!mitgverw.eof()) {
    if (sameText(text(mitgverw, "NAME"), name) && mitgverw.getDate("GEBDAT").valueOr(Date()) == gebdat) {
      std::string vname = mitgverw.fieldIndex("VNAME") >= 0 ? text(mitgverw, "VNAME") : std::string();
      lines.push_back(text(mitgverw, "MITGNR") + " - " + text(mitgverw, "NAME") + ", " + vname);
    }
    if (!mitgverw.skip().isOk()) break;
  }
  return lines;
}

}  // namespace zev::members
