#include "data/WorkTable.h"

#include <cctype>

#include "base/StringUtil.h"
#include "xbase/Table.h"

namespace zev::data {

std::filesystem::path WorkTable::normalisedName(const std::string& cFile) {
  std::string name(trim(cFile));
  std::string tail = name.size() > 4 ? name.substr(name.size() - 4) : name;
  if (tail.find('.') == std::string::npos) name += ".dbf";
  std::filesystem::path p(name);
  return p.parent_path() / toUpperAscii(p.filename().string());
}

int WorkTable::createLocal(DataSession& session, const std::string& cFile,
                             const std::vector<xbase::FieldDef>& aStruct, const std::string& cDriver,
                             const std::function<void()>& idle, Status* why) {
  Platform& p = session.platform();
  auto set = [&](Status s) {
    if (why) *why = std::move(s);
  };
  std::filesystem::path file = p.resolveCase(normalisedName(cFile));
  bool ntx = toUpperAscii(cDriver) == "DBFNTX" || toUpperAscii(cDriver) == "NTX";

  // The old table and everything that belongs to it.
  std::vector<std::filesystem::path> old = {file};
  for (const char* ext : {".FPT", ".DBT", ".CDX"}) {
    auto f = file;
    f.replace_extension(ext);
    old.push_back(p.resolveCase(f));
  }
  for (int attempt = 0; attempt < 19; ++attempt) {
    bool left = false;
    for (const auto& f : old)
      if (p.exists(f) && !p.remove(f).isOk()) left = true;
    if (!left) break;
    if (idle) idle();
    p.sleepMillis(500);
  }
  if (p.exists(file)) {
    set(Status::ioError("Die alte Tabelle " + file.string() + " kann nicht gelöscht werden."));
    return kOldFileRemains;
  }

  xbase::CreateOptions o;
  o.memo = ntx ? xbase::MemoKind::Dbt : xbase::MemoKind::Fpt;
  Status s = session.env().createTable(file, aStruct, o);
  if (!s.isOk()) {
    set(s);
    return kCreateFailed;
  }
  // Only the new table with the requested fields counts.
  auto t = xbase::Table::open(p, file, false, true);
  if (!t) {
    set(t.status());
    return kCreateFailed;
  }
  const auto& fields = (*t)->fields();
  bool same = fields.size() == aStruct.size() && (*t)->knownCount() == 0;
  for (size_t i = 0; same && i < fields.size(); ++i)
    same = equalsIgnoreCase(fields[i].name, aStruct[i].name) &&
           fields[i].type == std::toupper(static_cast<unsigned char>(aStruct[i].type)) &&
           (std::string("CN").find(fields[i].type) == std::string::npos || fields[i].len == aStruct[i].len);
  if (!same) {
    set(Status::corrupt("Die Tabelle " + file.string() + " hat nach dem Anlegen nicht die verlangten Felder."));
    return kCreateFailed;
  }
  set(Status::ok());
  return kCreated;
}

}  // namespace zev::data
