#include "members/MemberTables.h"

#include "base/StringUtil.h"

namespace zev::members {

MemberTables::~MemberTables() { close(); }

data::SharedTable::Ptr MemberTables::open(std::string_view table, bool lShowErrorBox) {
  const std::string* name = names_.tableName(table);
  if (!name || name->empty()) return nullptr;
  auto t = data::SharedTable::open(session_, lShowErrorBox, *name);
  if (!t || !t->lOK) return nullptr;
  opened_.push_back(t);
  return t;
}

bool MemberTables::open() {
  struct Want {
    data::SharedTable::Ptr* member;
    const char* table;
  };
  const Want wants[] = {{&mitglied_, "MITGLIED"}, {&miperson_, "MIPERSON"}, {&mitgbank_, "MITGBANK"},
                        {&rechtsch_, "RECHTSCH"}, {&mahnb_, "MAHNB"},       {&rbrakte_, "RBRAKTE"},
                        {&mitgverw_, "MITGVERW"}, {&tabelle_, "TABELLE"},   {&zevplz_, "ZEVPLZ"}};
  bool ok = true;
  for (const auto& w : wants) {
    if (*w.member && w.member->get()->area()) continue;
    *w.member = open(w.table, true);
    if (!*w.member) ok = false;
  }
  return ok;
}

void MemberTables::close() {
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
    if (*it && (*it)->area()) (*it)->release();
  opened_.clear();
  mitglied_ = miperson_ = mitgbank_ = rechtsch_ = mahnb_ = rbrakte_ = mitgverw_ = tabelle_ = zevplz_ = nullptr;
}

data::SharedTable::Ptr MemberTables::openExtra(std::string_view table, bool lShowErrorBox) {
  return open(toUpperAscii(table), lShowErrorBox);
}

}  // namespace zev::members
