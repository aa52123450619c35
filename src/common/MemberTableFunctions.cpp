#include "common/MemberTableFunctions.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/TextFunctions.h"
#include "data/KeptPosition.h"

namespace zev::common {
namespace {

constexpr size_t kMitgnrWidth = 12;

// The first UTF-8 character of a text ("" for an empty text).
std::string firstChar(std::string_view text) {
  if (text.empty()) return {};
  size_t pos = 0;
  nextUtf8(text, pos);
  return std::string(text.substr(0, pos));
}

bool isLetter(char32_t c) {
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'À' && c <= U'ÿ' && c != U'×' && c != U'÷');
}

// Seeks the member in the first order of the table (the member-number
// order of every member-related table).
Result<bool> seekInFirstOrder(xbase::WorkArea& area, std::string_view cMitgnr) {
  ZEV_RETURN_IF_ERROR(area.setOrder(1));
  return seekMemberNumber(area, cMitgnr);
}

}  // namespace

std::string clerkText(const AppFacts& facts) {
  return facts.lSachbKurz ? facts.cSb : std::string(trim(facts.cUserid));
}

std::string mandantOf(std::string_view cMitgnr, const std::vector<std::string>& cMDT) {
  std::string first = firstChar(cMitgnr);
  if (first.empty() || first == " ") return {};
  for (const auto& code : cMDT)
    if (trim(code) == first) return first;
  return {};
}

std::string mandantOf(const AppFacts& facts) { return mandantOf(facts.cMitgnr, facts.cMDT); }

std::string nameSearchKey(std::string_view cText) {
  std::string upper = toUpperText(trim(cText));
  std::string out;
  for (size_t i = 0; i < upper.size();) {
    char32_t c = nextUtf8(upper, i);
    switch (c) {
      case U'ß': out += "SS"; break;
      case U'É': case U'é': out += 'E'; break;
      case U'Á': case U'á': out += 'A'; break;
      case U'Í': case U'í': out += 'I'; break;
      case U'Ä': case U'ä': out += "AE"; break;
      case U'Ö': case U'ö': out += "OE"; break;
      case U'Ü': case U'ü': out += "UE"; break;
      default:
        if (isLetter(c)) appendUtf8(out, c);
    }
  }
  return out;
}

Result<bool> seekMemberNumber(xbase::WorkArea& area, std::string_view cMitgnr) {
  std::string key = utf8ToCp850(trimRight(cMitgnr));
  if (key.size() < kMitgnrWidth) key = padRight(key, kMitgnrWidth);
  return area.seek(xbase::SeekKey::ofText(std::move(key)));
}

Result<std::string> accountHolder(xbase::WorkArea& mitgbank, std::string_view cMitgnr) {
  auto found = seekInFirstOrder(mitgbank, cMitgnr);
  if (!found) return found.status();
  if (!*found) return std::string();
  return mitgbank.getText("KTOINH");
}

Result<std::string> directDebitState(xbase::WorkArea& mitgbank, std::string_view cMitgnr) {
  auto found = seekInFirstOrder(mitgbank, cMitgnr);
  if (!found) return found.status();
  if (!*found) return std::string("gelöscht");
  auto kzls = mitgbank.getText("KZLS");
  if (!kzls) return kzls.status();
  if (*kzls == "B") return std::string("gebucht");
  if (*kzls == "R") return std::string("Rück-LS");
  if (kzls->empty()) return std::string("gültig");
  return std::string("?");
}

Result<std::vector<std::string>> associationNames(xbase::WorkArea& zevstam2, const AppFacts& facts, int* nPos) {
  data::KeptPosition before(zevstam2);
  ZEV_RETURN_IF_ERROR(zevstam2.setOrder(1));
  const std::string current = firstChar(facts.cMitgnr);
  std::vector<std::string> names;
  Status failure;
  for (const auto& code : facts.cMDT) {
    std::string key = utf8ToCp850(std::string(trimRight(facts.cVnr + code)));
    auto found = zevstam2.seek(xbase::SeekKey::ofText(key));
    if (!found) {
      failure = found.status();
      break;
    }
    if (!*found) continue;
    auto name = zevstam2.getText("ZEVNAM");
    if (!name) {
      failure = name.status();
      break;
    }
    std::string_view trimmedCode = trim(code);
    if (nPos && !trimmedCode.empty() && trimmedCode == current) *nPos = static_cast<int>(names.size());
    names.emplace_back(trim(*name));
  }
  Status back = before.restore();
  if (!failure.isOk()) return failure;
  if (!back.isOk()) return back;
  return names;
}

Result<std::string> feeClassMarker(const xbase::WorkArea& mitglied) {
  auto next = mitglied.getText("NEXTBKL");
  if (!next) return next.status();
  if (!trim(*next).empty()) return "< " + padRight(*next, 2) + " >";
  auto old = mitglied.getText("ALTBKL");
  if (!old) return old.status();
  if (!trim(*old).empty()) return "[ " + padRight(*old, 2) + " ]";
  return std::string(4, ' ');
}

}  // namespace zev::common
