#include "members/AdviserData.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"

namespace zev::members {

std::string AdviserData::taken(std::string_view autor) {
  return "Berater >" + std::string(trim(autor)) + "< ist bereits gespeichert.";
}

std::string AdviserData::officeHours(std::string_view text) {
  std::string s(text);
  if (s.empty()) return s;
  const unsigned char c = static_cast<unsigned char>(s[0]);
  if (c >= 'a' && c <= 'z') {
    s[0] = static_cast<char>(c - 'a' + 'A');
  } else if (c == 0xC3 && s.size() > 1) {
    // ä ö ü in UTF-8: C3 A4, C3 B6, C3 BC become C3 84, C3 96, C3 9C.
    const unsigned char d = static_cast<unsigned char>(s[1]);
    if (d == 0xA4 || d == 0xB6 || d == 0xBC) s[1] = static_cast<char>(d - 0x20);
  }
  return s;
}

Result<uint32_t> AdviserData::recordOf(xbase::WorkArea& berater, std::string_view autor) {
  std::string name(trim(autor));
  if (name.empty()) return uint32_t{0};
  data::KeptPosition keep(berater);
  ZEV_RETURN_IF_ERROR(berater.setOrder("IAUBERAT"));
  auto found = berater.seek(xbase::SeekKey::ofText(utf8ToCp850(name)));
  if (!found.isOk()) return found.status();
  // The key is the whole name: a longer name that begins alike is another adviser.
  for (bool more = *found; more && !berater.eof(); more = berater.skip(1).isOk()) {
    std::string here(trim(berater.getText("AUTOR").valueOr("")));
    if (here != name) {
      if (here.compare(0, name.size(), name) != 0) break;
      continue;
    }
    return berater.recNo();
  }
  return uint32_t{0};
}

Status AdviserData::checkSave(xbase::WorkArea& berater, std::string_view autor, uint32_t ownRecord) {
  if (trim(autor).empty()) return Status::invalid(kNoName);
  auto rec = recordOf(berater, autor);
  if (!rec.isOk()) return rec.status();
  if (*rec != 0 && *rec != ownRecord) return Status::invalid(taken(autor));
  return Status::ok();
}

}  // namespace zev::members
