#include "payments/debit/DebitListTable.h"

#include "base/StringUtil.h"
#include "data/WorkTable.h"
#include "payments/SepaText.h"
#include "payments/debit/DebitRecords.h"

namespace zev::payments::debit {

Result<std::string> DebitListTable::memberName(xbase::WorkArea& mitglied, const std::string& memberNumber) {
  ZEV_ASSIGN_OR_RETURN(bool member, seekMember(mitglied, "IMITGNR", memberNumber));
  if (!member) return std::string();
  ZEV_ASSIGN_OR_RETURN(std::string name, field(mitglied, "NAME"));
  ZEV_ASSIGN_OR_RETURN(std::string first, field(mitglied, "VNAME"));
  return first.empty() ? name : name + ", " + first;
}

bool DebitListTable::nameBefore(const std::string& nameA, const std::string& numberA, const std::string& nameB,
                                const std::string& numberB) {
  const std::string x = toUpperAscii(replaceUmlauts(nameA)), y = toUpperAscii(replaceUmlauts(nameB));
  return x != y ? x < y : numberA < numberB;
}

Status DebitListTable::write(data::DataSession& session, const std::filesystem::path& table,
                             const std::vector<xbase::FieldDef>& fields, size_t rows,
                             const std::function<Status(xbase::WorkArea&, size_t)>& fill,
                             const std::function<void()>& idle) {
  Status why;
  const std::string cannot = table.filename().string() + " kann nicht erstellt werden.";
  if (data::WorkTable::createLocal(session, table.string(), fields, {}, idle, &why) != data::WorkTable::kCreated)
    return Status::ioError(cannot + (why.isOk() ? std::string() : "\n" + why.message()));
  xbase::OpenOptions own;
  own.exclusive = true;
  own.openStructuralIndex = false;
  auto& env = session.env();
  ZEV_ASSIGN_OR_RETURN(xbase::WorkArea * out, env.open(data::WorkTable::normalisedName(table.string()), own));
  Status s;
  for (size_t i = 0; i < rows && s.isOk(); ++i) {
    s = out->appendBlank();
    if (s.isOk()) s = fill(*out, i);
  }
  if (s.isOk()) s = out->commit();
  Status closed = env.close(out);
  return s.isOk() ? closed : s;
}

}  // namespace zev::payments::debit
