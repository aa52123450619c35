#include "payments/booking/MemberIndex.h"

#include <algorithm>
#include <cctype>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"

namespace zev::payments::booking {

std::string compactIban(const std::string& iban) {
  std::string s;
  for (char c : iban)
    if (c != ' ') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

Result<MemberIndex::Fields> MemberIndex::fieldsOf(xbase::WorkArea& mitglied) {
  // The fields by position: looked up once, not for every member.
  auto column = [&](const char* name) -> Result<int> {
    const int i = mitglied.fieldIndex(name);
    if (i < 0) return Status::notFound("Feld " + std::string(name) + " fehlt in " + mitglied.table().name() + ".");
    return i;
  };
  Fields f;
  ZEV_ASSIGN_OR_RETURN(f.number, column("MITGNR"));
  ZEV_ASSIGN_OR_RETURN(f.name, column("NAME"));
  ZEV_ASSIGN_OR_RETURN(f.firstName, column("VNAME"));
  ZEV_ASSIGN_OR_RETURN(f.lasts, column("LASTS"));
  f.keyName = mitglied.fieldIndex("KEYNAME");
  return f;
}

Result<MemberInfo> MemberIndex::readMember(xbase::WorkArea& mitglied, const Fields& f) {
  MemberInfo m;
  if (mitglied.isDeleted()) return m;
  ZEV_ASSIGN_OR_RETURN(std::string nr, mitglied.getText(f.number));
  m.number = std::string(trim(nr));
  if (m.number.empty()) return m;
  ZEV_ASSIGN_OR_RETURN(std::string name, mitglied.getText(f.name));
  ZEV_ASSIGN_OR_RETURN(std::string first, mitglied.getText(f.firstName));
  ZEV_ASSIGN_OR_RETURN(m.directDebit, mitglied.getLogical(f.lasts));
  m.name = std::string(trim(name));
  m.firstName = std::string(trim(first));
  m.nameKey = common::nameSearchKey(m.name + m.firstName);
  m.surnameKey = common::nameSearchKey(m.name);
  return m;
}

Status MemberIndex::readAccounts(xbase::WorkArea& mitgbank) const {
  const int bNr = mitgbank.fieldIndex("MITGNR"), bIban = mitgbank.fieldIndex("IBANNR");
  if (bNr < 0 || bIban < 0) return Status::notFound("Feld MITGNR oder IBANNR fehlt in " + mitgbank.table().name() + ".");
  byIban_.reserve(mitgbank.recCount());
  ZEV_RETURN_IF_ERROR(mitgbank.setOrder(0));
  for (Status s = mitgbank.goTop();; s = mitgbank.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (mitgbank.eof()) break;
    if (mitgbank.isDeleted()) continue;
    ZEV_ASSIGN_OR_RETURN(std::string nr, mitgbank.getText(bNr));
    ZEV_ASSIGN_OR_RETURN(std::string iban, mitgbank.getText(bIban));
    insertAccount(iban, std::string(trim(nr)));
  }
  return Status::ok();
}

Result<MemberIndex> MemberIndex::load(xbase::WorkArea& mitglied, xbase::WorkArea* mitgbank) {
  MemberIndex index;
  ZEV_ASSIGN_OR_RETURN(const Fields f, fieldsOf(mitglied));
  index.byNumber_.reserve(mitglied.recCount());
  index.byKey_.reserve(mitglied.recCount());
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(0));
  for (Status s = mitglied.goTop();; s = mitglied.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (mitglied.eof()) break;
    ZEV_ASSIGN_OR_RETURN(MemberInfo m, readMember(mitglied, f));
    if (!m.number.empty()) index.add(std::move(m));
  }
  if (mitgbank) ZEV_RETURN_IF_ERROR(index.readAccounts(*mitgbank));
  return index;
}

Result<MemberIndex> MemberIndex::lookingUp(xbase::WorkArea& mitglied, xbase::WorkArea* mitgbank) {
  MemberIndex index;
  ZEV_ASSIGN_OR_RETURN(index.fields_, fieldsOf(mitglied));
  const int before = mitglied.orderNumber();
  ZEV_RETURN_IF_ERROR(mitglied.setOrder("IMITGNR"));
  index.numberOrder_ = mitglied.orderNumber();
  ZEV_RETURN_IF_ERROR(mitglied.setOrder("IKEYNAME"));
  index.keyOrder_ = mitglied.orderNumber();
  ZEV_RETURN_IF_ERROR(mitglied.setOrder(before));
  const xbase::FieldDef* keyname = mitglied.field("KEYNAME");
  if (!keyname || index.fields_.keyName < 0)
    return Status::notFound("Feld KEYNAME fehlt in " + mitglied.table().name() + ".");
  index.keyWidth_ = keyname->len;
  index.mitglied_ = &mitglied;
  index.mitgbank_ = mitgbank;
  index.accountsRead_ = mitgbank == nullptr;
  return index;
}

Result<MemberIndex> MemberIndex::forStatement(xbase::WorkArea& mitglied, xbase::WorkArea* mitgbank,
                                              size_t entries) {
  // Measured on the demo data set: a lookup costs about what reading
  // fifteen members does.
  if (entries * 15 > mitglied.recCount()) return load(mitglied, mitgbank);
  return lookingUp(mitglied, mitgbank);
}

void MemberIndex::keep(const Status& s) const {
  if (!s.isOk() && lookupStatus_.isOk()) lookupStatus_ = s;
}

Status MemberIndex::fetchNumber(const std::string& number) const {
  xbase::WorkArea& m = *mitglied_;
  if (m.orderNumber() != numberOrder_) ZEV_RETURN_IF_ERROR(m.setOrder(numberOrder_));
  ZEV_ASSIGN_OR_RETURN(bool found, common::seekMemberNumber(m, number));
  if (!found || m.eof()) return Status::ok();
  ZEV_ASSIGN_OR_RETURN(MemberInfo info, readMember(m, fields_));
  if (info.number == number) insert(std::move(info));
  return Status::ok();
}

Status MemberIndex::fetchNameKey(const std::string& key) const {
  xbase::WorkArea& m = *mitglied_;
  if (m.orderNumber() != keyOrder_) ZEV_RETURN_IF_ERROR(m.setOrder(keyOrder_));
  // KEYNAME holds the key in the table's code page, cut to its width: every
  // member whose stored key is that cut key is read; the full keys decide.
  std::string stored = utf8ToCp850(key);
  stored.resize(std::min(stored.size(), keyWidth_));
  ZEV_ASSIGN_OR_RETURN(bool found, m.seek(xbase::SeekKey::ofText(padRight(stored, keyWidth_))));
  for (Status s; found && !m.eof(); s = m.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (m.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string k, m.getText(fields_.keyName));
    if (utf8ToCp850(trimRight(k)) != stored) break;
    ZEV_ASSIGN_OR_RETURN(MemberInfo info, readMember(m, fields_));
    if (info.number.empty() || byNumber_.count(info.number)) continue;
    numbersAsked_.insert(info.number);
    insert(std::move(info));
  }
  return Status::ok();
}

void MemberIndex::add(MemberInfo member) { insert(std::move(member)); }

void MemberIndex::addAccount(const std::string& iban, const std::string& memberNumber) {
  insertAccount(iban, memberNumber);
}

void MemberIndex::insert(MemberInfo member) const {
  const size_t i = members_.size();
  byNumber_[member.number] = i;
  if (!member.nameKey.empty()) byKey_.emplace(member.nameKey, i);
  members_.push_back(std::move(member));
}

void MemberIndex::insertAccount(const std::string& iban, const std::string& memberNumber) const {
  const std::string key = compactIban(iban);
  if (key.empty() || memberNumber.empty()) return;
  byIban_.emplace(key, memberNumber);
}

const MemberInfo* MemberIndex::byNumber(const std::string& number) const {
  if (mitglied_ && !number.empty() && numbersAsked_.insert(number).second) keep(fetchNumber(number));
  auto it = byNumber_.find(number);
  return it == byNumber_.end() ? nullptr : &members_[it->second];
}

std::vector<const MemberInfo*> MemberIndex::byNameKey(const std::string& key) const {
  std::vector<const MemberInfo*> out;
  if (key.empty()) return out;
  if (mitglied_ && keysAsked_.insert(key).second) keep(fetchNameKey(key));
  auto [from, to] = byKey_.equal_range(key);
  for (auto it = from; it != to; ++it) out.push_back(&members_[it->second]);
  return out;
}

std::vector<std::string> MemberIndex::byAccount(const std::string& iban) const {
  if (!accountsRead_) {
    accountsRead_ = true;
    keep(readAccounts(*mitgbank_));
  }
  std::vector<std::string> out;
  auto [from, to] = byIban_.equal_range(compactIban(iban));
  for (auto it = from; it != to; ++it)
    if (std::find(out.begin(), out.end(), it->second) == out.end()) out.push_back(it->second);
  return out;
}

}  // namespace zev::payments::booking
