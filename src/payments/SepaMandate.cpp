#include "payments/SepaMandate.h"

#include "base/StringUtil.h"
#include "payments/Iban.h"

namespace zev::payments {

Result<BankSnapshot> BankSnapshot::read(const xbase::WorkArea& a) {
  BankSnapshot s;
  struct Text {
    const char* name;
    std::string* target;
  };
  const Text texts[] = {{"MITGNR", &s.mitgnr}, {"MNDTFOLGE", &s.mndtfolge}, {"KTOINH", &s.ktoinh},
                        {"KTONR", &s.ktonr},   {"BLZ", &s.blz},             {"BANK", &s.bank},
                        {"IBANNR", &s.iban},   {"BIC", &s.bic},             {"ZAHLRYMS", &s.zahlryms},
                        {"MANDATABLG", &s.mandatablg}};
  for (const auto& t : texts) {
    auto v = a.getText(t.name);
    if (!v) return v.status();
    *t.target = *v;
  }
  auto date = a.getDate("MANDATDAT");
  auto seq = a.getDecimal("SEQTYPE");
  auto block = a.getLogical("MNDTSPERRE");
  if (!date) return date.status();
  if (!seq) return seq.status();
  if (!block) return block.status();
  s.mandatdat = *date;
  s.seqtype = static_cast<int>(seq->rescaled(0).units());
  s.gesperrt = *block;
  return s;
}

std::string SepaMandate::reference(std::string_view mitgnr, std::string_view mndtfolge) {
  return std::string(trimRight(mitgnr)) + "/" + std::string(trimRight(mndtfolge));
}

Status SepaMandate::checkSequence(std::string_view f) {
  auto alnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (f.size() == 3 && alnum(f[0]) && digit(f[1]) && digit(f[2])) return Status::ok();
  return Status::invalid("Mandatszusatz >" + std::string(f) +
                         "< ist ungültig (ein Buchstabe oder eine Ziffer und zwei Ziffern).");
}

Result<MandateTables> SepaMandate::tablesFor(std::string_view nr, bool extra) {
  const std::string code(trim(nr));
  if (code == "01") return MandateTables{"MITGBANK", "BANKOLD"};
  if (code == "02") return extra ? MandateTables{"MKTOLS02", "BNKOLD02"} : MandateTables{"MITGBANK", "BANKOLD"};
  return Status::unsupported("Mehr als 2 Inkassostellen nicht implementiert!");
}

MandateChange SepaMandate::detect(const BankSnapshot& before, const BankSnapshot& after, bool bicIsBankChange) {
  MandateChange c;
  const bool hadReference = !trim(before.mndtfolge).empty();
  c.mandate = hadReference && (trim(before.mitgnr) != trim(after.mitgnr) ||
                               trim(before.mndtfolge) != trim(after.mndtfolge));
  c.iban = !trim(before.iban).empty() && compactIban(before.iban) != compactIban(after.iban);
  c.bic = bicIsBankChange && !trim(before.bic).empty() && trim(before.bic) != trim(after.bic);
  return c;
}

}  // namespace zev::payments
