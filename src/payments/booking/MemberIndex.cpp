#include "payments/booking/MemberIndex.h"

#include <algorithm>
#include <cctype>

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"

namespace zev::payments::booking {

std::string compactIban(const std::string& iban) {
  std::string s;
  for (char c : iban)
    if (c != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

Result<MemberIndex> MemberIndex::load(xbase::WorkArea& mitglied, xbase::WorkArea* mitgbank) {
  MemberIndex index;
  // The fields by position: looked up once, not for every member.
  auto column = [](xbase::WorkArea& a, const char* name) -> Result<int> {
    const int i = a.fieldIndex(name);
    if (i < 0) return Status::notFound("Feld " + std::string(name) + " fehlt in " + a.table().name() + ".");
    return i;
  };
  ZEV_ASSIGN_OR_RETURN(const int fNr, column(mitglied, "MITGNR"));
  ZEV_ASSIGN_OR_RETURN(const int fName, column(mitglied, "NAME"));
  ZEV_ASSIGN_OR_RETURN(const int fFirst, column(mitglied, "VNAME"));
  ZEV_ASSIGN_OR_RETURN(const int fLasts, column(mitglied, "LASTS"));
  index.members_.reserve(mitglied.recCount());
  index.byNumber_.reserve(mitglied.recCount());
  index.byKey_.reserve(mitglied.recCount());
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(0));
  for (Status s = mitglied.goTop();; s = mitglied.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (mitglied.eof()) break;
    if (mitglied.isDeleted()) continue;
    MemberInfo m;
    ZEV_ASSIGN_OR_RETURN(std::string nr, mitglied.getText(fNr));
    m.number = std::string(trim(nr));
    if (m.number.empty()) continue;
    ZEV_ASSIGN_OR_RETURN(std::string name, mitglied.getText(fName));
    ZEV_ASSIGN_OR_RETURN(std::string first, mitglied.getText(fFirst));
    ZEV_ASSIGN_OR_RETURN(m.directDebit, mitglied.getLogical(fLasts));
    m.name = std::string(trim(name));
    m.firstName = std::string(trim(first));
    m.nameKey = common::nameSearchKey(m.name + m.firstName);
    m.surnameKey = common::nameSearchKey(m.name);
    index.add(std::move(m));
  }
  if (mitgbank) {
    ZEV_ASSIGN_OR_RETURN(const int bNr, column(*mitgbank, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(const int bIban, column(*mitgbank, "IBANNR"));
    index.byIban_.reserve(mitgbank->recCount());
    ZEV_RETURN_IF_ERROR(mitgbank->setOrder(0));
    for (Status s = mitgbank->goTop();; s = mitgbank->skip(1)) {
      ZEV_RETURN_IF_ERROR(s);
      if (mitgbank->eof()) break;
      if (mitgbank->isDeleted()) continue;
      ZEV_ASSIGN_OR_RETURN(std::string nr, mitgbank->getText(bNr));
      ZEV_ASSIGN_OR_RETURN(std::string iban, mitgbank->getText(bIban));
      index.addAccount(iban, std::string(trim(nr)));
    }
  }
  return index;
}

void MemberIndex::add(MemberInfo member) {
  const size_t i = members_.size();
  byNumber_[member.number] = i;
  if (!member.nameKey.empty()) byKey_.emplace(member.nameKey, i);
  members_.push_back(std::move(member));
}

void MemberIndex::addAccount(const std::string& iban, const std::string& memberNumber) {
  const std::string key = compactIban(iban);
  if (key.empty() || memberNumber.empty()) return;
  byIban_.emplace(key, memberNumber);
}

const MemberInfo* MemberIndex::byNumber(const std::string& number) const {
  auto it = byNumber_.find(number);
  return it == byNumber_.end() ? nullptr : &members_[it->second];
}

std::vector<const MemberInfo*> MemberIndex::byNameKey(const std::string& key) const {
  std::vector<const MemberInfo*> out;
  if (key.empty()) return out;
  auto [from, to] = byKey_.equal_range(key);
  for (auto it = from; it != to; ++it) out.push_back(&members_[it->second]);
  return out;
}

std::vector<std::string> MemberIndex::byAccount(const std::string& iban) const {
  std::vector<std::string> out;
  auto [from, to] = byIban_.equal_range(compactIban(iban));
  for (auto it = from; it != to; ++it)
    if (std::find(out.begin(), out.end(), it->second) == out.end()) out.push_back(it->second);
  return out;
}

}  // namespace zev::payments::booking
