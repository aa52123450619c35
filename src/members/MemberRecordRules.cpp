#include "members/MemberRecordRules.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "members/LookupTable.h"

namespace zev::members {
namespace {

// Seeks the member in the first order of a member-keyed table; the table's
// order and record are restored when `keep` goes.
Result<bool> seekMember(xbase::WorkArea& area, std::string_view cMitgnr) {
  ZEV_RETURN_IF_ERROR(area.setOrder(1));
  return common::seekMemberNumber(area, cMitgnr);
}

Result<bool> hasRecord(xbase::WorkArea& area, std::string_view cMitgnr) {
  data::KeptPosition keep(area);
  return seekMember(area, cMitgnr);
}

// The first `n` characters of a UTF-8 text.
std::string firstChars(std::string_view s, size_t n) {
  size_t pos = 0;
  for (size_t count = 0; pos < s.size() && count < n; ++count) {
    ++pos;
    while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
  }
  return std::string(s.substr(0, pos));
}

}  // namespace

std::string MemberRecordRules::keyName(std::string_view name, std::string_view vname) {
  // NAME is a fixed-width field: its trailing blanks fall out with the other
  // non-letters.
  // Spelt-out umlauts can make the key longer than its field: it is cut,
  // as the entries of the other fields are.
  return firstChars(common::nameSearchKey(std::string(name) + std::string(vname)), kKeyNameWidth);
}

std::string MemberRecordRules::magazineFlag(int anzetk) { return anzetk > 0 ? "J" : "N"; }

Result<std::string> MemberRecordRules::salutation(xbase::WorkArea& tabelle, std::string_view anredkz) {
  auto text = LookupTable::text(tabelle, "ANRD", anredkz);
  if (!text) return text.status();
  return firstChars(*text, kAnredeWidth);
}

Result<MirrorFlags> MemberRecordRules::mirror(MemberTables& tables, std::string_view cMitgnr) const {
  MirrorFlags f;
  {
    xbase::WorkArea& bank = tables.mitgBank();
    data::KeptPosition keep(bank);
    auto found = seekMember(bank, cMitgnr);
    if (!found) return found.status();
    if (*found) {
      auto rhythm = bank.getText("ZAHLRYMS");
      if (!rhythm) return rhythm.status();
      f.lasts = trim(*rhythm) != "0";
    }
  }
  {
    xbase::WorkArea& rs = tables.rechtsch();
    data::KeptPosition keep(rs);
    auto found = seekMember(rs, cMitgnr);
    if (!found) return found.status();
    if (*found) {
      auto ender = rs.getDate("ENDER");
      if (!ender) return ender.status();
      f.rechts = ender->isEmpty() || !(*ender < today_);
    }
  }
  auto pers2 = hasRecord(tables.miPerson(), cMitgnr);
  if (!pers2) return pers2.status();
  f.pers2 = *pers2;
  auto mb = hasRecord(tables.mahnB(), cMitgnr);
  if (!mb) return mb.status();
  f.mb = *mb;
  return f;
}

Result<bool> MemberRecordRules::hasAdviceFile(MemberTables& tables, std::string_view cMitgnr) {
  return hasRecord(tables.rbrAkte(), cMitgnr);
}

Result<bool> MemberRecordRules::noteExists(xbase::WorkArea& mitgverw, std::string_view cVerweis) {
  std::string_view v = trim(cVerweis);
  if (v.empty()) return false;
  data::KeptPosition keep(mitgverw);
  ZEV_RETURN_IF_ERROR(mitgverw.setOrder("IVEMITGV"));
  return mitgverw.seek(xbase::SeekKey::ofText(utf8ToCp850(padRight(v, 10))));
}

Status MemberRecordRules::stamp(xbase::WorkArea& area) const {
  ZEV_RETURN_IF_ERROR(area.putText("SACHB", common::clerkText(facts_)));
  return area.putDate("GUELTIG", today_);
}

Status MemberRecordRules::applyDerived(MemberTables& tables) const {
  xbase::WorkArea& m = tables.mitglied();
  if (m.eof()) return Status::notFound("Kein Mitglied ausgewählt.");
  auto mitgnr = m.getText("MITGNR");
  if (!mitgnr) return mitgnr.status();
  const std::string number(trim(*mitgnr));

  auto anredkz = m.getText("ANREDKZ");
  if (!anredkz) return anredkz.status();
  auto anrede = salutation(tables.tabelle(), *anredkz);
  if (!anrede) return anrede.status();

  auto name = m.getText("NAME");
  if (!name) return name.status();
  auto vname = m.getText("VNAME");
  if (!vname) return vname.status();

  auto anzetk = m.getDecimal("ANZETK");
  if (!anzetk) return anzetk.status();

  auto flags = mirror(tables, number);
  if (!flags) return flags.status();

  auto advice = hasAdviceFile(tables, number);
  if (!advice) return advice.status();

  auto verweis = m.getText("VERWEIS");
  if (!verweis) return verweis.status();
  auto note = noteExists(tables.mitgVerw(), *verweis);
  if (!note) return note.status();

  ZEV_RETURN_IF_ERROR(m.putText("ANREDE", *anrede));
  ZEV_RETURN_IF_ERROR(m.putText("KEYNAME", keyName(*name, *vname)));
  ZEV_RETURN_IF_ERROR(m.putText("ZEITSCHR", magazineFlag(static_cast<int>(anzetk->rescaled(0).units()))));
  ZEV_RETURN_IF_ERROR(m.putLogical("LASTS", flags->lasts));
  ZEV_RETURN_IF_ERROR(m.putLogical("RECHTS", flags->rechts));
  ZEV_RETURN_IF_ERROR(m.putLogical("PERS2", flags->pers2));
  ZEV_RETURN_IF_ERROR(m.putLogical("MB", flags->mb));
  if (!*advice) ZEV_RETURN_IF_ERROR(m.putText("AKTENZ", ""));
  if (!*note) ZEV_RETURN_IF_ERROR(m.putText("VERWEIS", ""));
  return stamp(m);
}

Result<bool> MemberRecordRules::saveDerived(MemberTables& tables) const {
  data::SharedTable& table = tables.mitgliedTable();
  xbase::WorkArea& m = tables.mitglied();
  if (m.eof()) return Status::notFound("Kein Mitglied ausgewählt.");
  const uint32_t recNo = m.recNo();
  const bool heldAlready = m.isLocked(recNo);
  if (!heldAlready && !table.lockCurrent("Mitglieds")) return false;
  Status s = applyDerived(tables);
  if (s.isOk()) s = m.commit();
  if (!s.isOk()) (void)m.revert();
  if (!heldAlready) (void)m.unlockRecord(recNo);
  if (!s.isOk()) return s;
  return true;
}

}  // namespace zev::members
