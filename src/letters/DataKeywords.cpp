#include "letters/DataKeywords.h"

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "letters/MemberSource.h"
#include "letters/MergeFacts.h"
#include "payments/Iban.h"

namespace zev::letters {
namespace {

Result<std::string> valueText(const FieldData& f, const KeywordCall& call, const std::string& name) {
  switch (f.type) {
    case 'C':
      if (f.value.isText()) return payments::printedIban(name, trim(f.value.text()), 0, call.facts.association.maskIban);
      break;
    case 'N':
      if (f.value.isNumber()) {
        Decimal n = f.value.number();
        if (call.line.unsignedAmounts && n < Decimal()) n = -n;
        return formatDecimalComma(n);
      }
      break;
    case 'D':
      if (f.value.isDate()) return f.value.date().isEmpty() ? std::string() : f.value.date().toGerman();
      break;
    case 'L':
      if (f.value.isLogical()) return std::string(f.value.logical() ? "Ja" : "Nein");
      break;
    default:
      break;
  }
  return Status::unsupported("Unbekannter Datentyp in Zeile: >" + std::string(call.lineText) + "<");
}

}  // namespace

Keyword dataKeyword(const DataField& field) {
  return Keyword::ofValue("#" + field.name, [field](const KeywordCall& call) -> Result<Replacement> {
    auto f = call.member.field(field.table, field.name);
    if (!f) return f.status();
    auto text = valueText(*f, call, field.name);
    if (!text) return text.status();
    Replacement r;
    r.text = std::move(*text);
    if (r.text.empty()) r.after = 1;
    return r;
  });
}

Status addDataKeywords(KeywordList& keywords, const std::vector<DataField>& fields) {
  for (const auto& f : fields) ZEV_RETURN_IF_ERROR(keywords.add(dataKeyword(f)));
  return Status::ok();
}

Result<std::vector<DataField>> readFieldDictionary(xbase::WorkArea& mitgldf) {
  std::vector<DataField> person, others;
  ZEV_RETURN_IF_ERROR(mitgldf.setOrder(0));
  Status s = mitgldf.goTop();
  for (; s.isOk() && !mitgldf.eof(); s = mitgldf.skip()) {
    auto table = mitgldf.getText("DBFNAME");
    if (!table) return table.status();
    auto name = mitgldf.getText("FIELD_NAME");
    if (!name) return name.status();
    DataField f{toUpperAscii(trim(*table)), toUpperAscii(trim(*name))};
    if (f.name.empty()) continue;
    (f.table == "MIPERSON" ? person : others).push_back(std::move(f));
  }
  ZEV_RETURN_IF_ERROR(s);
  person.insert(person.end(), others.begin(), others.end());
  return person;
}

}  // namespace zev::letters
