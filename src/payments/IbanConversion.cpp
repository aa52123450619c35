#include "payments/IbanConversion.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "payments/BankCodeTable.h"
#include "payments/Iban.h"

namespace zev::payments {
namespace {

constexpr size_t kWidths[] = {2, 52, 34, 34, 11};

std::string field(std::string_view line, size_t& pos, size_t width) {
  std::string_view part = pos < line.size() ? line.substr(pos, width) : std::string_view();
  pos += width;
  return codePageToUtf8(trim(part), CodePage::Cp1252);
}

}  // namespace

Result<std::vector<IbanConversionRow>> IbanConversion::collect(
    xbase::WorkArea& mitgbank, const std::function<Result<bool>(const xbase::WorkArea&)>& condition) {
  data::KeptPosition before(mitgbank);
  std::vector<IbanConversionRow> rows;
  ZEV_RETURN_IF_ERROR(mitgbank.goTop());
  while (!mitgbank.eof()) {
    bool take = true;
    if (condition) {
      auto c = condition(mitgbank);
      if (!c) return c.status();
      take = *c;
    }
    if (take) {
      auto nr = mitgbank.getText("MITGNR");
      auto holder = mitgbank.getText("KTOINH");
      auto iban = mitgbank.getText("IBANNR");
      if (!nr) return nr.status();
      if (!holder) return holder.status();
      if (!iban) return iban.status();
      IbanConversionRow r;
      r.anwenderKz = padRight(*nr, 12) + *holder;
      r.ibanAlt = compactIban(*iban);
      rows.push_back(std::move(r));
    }
    ZEV_RETURN_IF_ERROR(mitgbank.skip(1));
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  return rows;
}

std::string IbanConversion::write(const std::vector<IbanConversionRow>& rows) {
  std::string out;
  for (const auto& r : rows) {
    const std::string* parts[] = {&r.lkz, &r.anwenderKz, &r.ibanAlt, &r.ibanNeu, &r.bicNeu};
    for (size_t i = 0; i < 5; ++i) {
      std::string bytes = utf8ToCodePage(*parts[i], CodePage::Cp1252);
      out += padRight(bytes.substr(0, kWidths[i]), kWidths[i]);
    }
    out += "\r\n";
  }
  return out;
}

Result<std::vector<IbanConversionRow>> IbanConversion::parse(std::string_view bytes, const std::string& source) {
  std::vector<IbanConversionRow> rows;
  size_t lineNo = 0;
  for (size_t pos = 0; pos < bytes.size();) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty() || line == "\x1a") continue;
    if (line.size() > kLineLength)
      return Status::corrupt(source + ", Zeile " + std::to_string(lineNo) + ": " + std::to_string(line.size()) +
                             " Zeichen statt " + std::to_string(kLineLength) + "; keine Austauschdatei der IBAN-Konvertierung?");
    IbanConversionRow r;
    size_t at = 0;
    r.lkz = field(line, at, kWidths[0]);
    r.anwenderKz = field(line, at, kWidths[1]);
    r.ibanAlt = field(line, at, kWidths[2]);
    r.ibanNeu = field(line, at, kWidths[3]);
    r.bicNeu = field(line, at, kWidths[4]);
    rows.push_back(std::move(r));
  }
  return rows;
}

std::string IbanConversion::newBankCode(const std::vector<IbanConversionRow>& rows) {
  if (rows.empty()) return {};
  const std::string iban = compactIban(rows.front().ibanNeu);
  return iban.size() >= 12 ? iban.substr(4, 8) : std::string();
}

std::string IbanConversion::importQuestion(const std::vector<IbanConversionRow>& rows) {
  return "Es werden " + std::to_string(rows.size()) + " Datensätze für die neue BLZ " + newBankCode(rows) +
         " übernommen.";
}

IbanImportResult IbanConversion::apply(xbase::WorkArea& mitgbank, xbase::WorkArea& zevblz,
                                       const std::vector<IbanConversionRow>& rows, size_t memberNumberLength,
                                       const std::function<bool(const std::string&)>& ask) {
  IbanImportResult out;
  data::KeptPosition before(mitgbank);
  auto problem = [&](const std::string& text) {
    out.problems.push_back(text);
    if (ask && !ask(text)) out.stopped = true;
  };
  if (!mitgbank.setOrder(1).isOk()) {
    problem("MITGBANK: Index fehlt.");
    return out;
  }
  for (const auto& row : rows) {
    if (out.stopped) break;
    const std::string nr(trim(row.anwenderKz.substr(0, std::min(memberNumberLength, row.anwenderKz.size()))));
    if (nr.empty()) continue;
    auto found = common::seekMemberNumber(mitgbank, nr);
    if (!found || !*found) {
      problem("Mitgl.Nr. >" + nr + "< nicht mehr in Kontodaten!");
      continue;
    }
    const std::string iban = compactIban(row.ibanNeu);
    if (iban.empty()) {
      problem("Für Mitgl.Nr. >" + nr + "< fehlt die neue IBAN-NR.!");
      continue;
    }
    if (Status s = checkIban(iban); !s.isOk() || iban.compare(0, 2, "DE") != 0) {
      problem("Für Mitgl.Nr. >" + nr + "< ist die neue IBAN fehlerhaft: " +
              (s.isOk() ? "keine deutsche IBAN." : s.message()));
      continue;
    }
    const std::string blz = iban.substr(4, 8);
    const std::string konto = "00" + iban.substr(12, 10);
    auto bank = BankCodeTable::find(zevblz, blz);
    const uint32_t rec = mitgbank.recNo();
    if (!mitgbank.lockRecord(rec).isOk()) {
      problem("MitgBank-Datensatz bereits gesperrt. Mitgl.Nr: " + nr);
      continue;
    }
    Status s = mitgbank.putText("KTONR", konto);
    if (s.isOk()) s = mitgbank.putText("BLZ", blz);
    if (s.isOk()) s = mitgbank.putText("BIC", row.bicNeu);
    if (s.isOk()) s = mitgbank.putText("IBANNR", groupIban(iban));
    if (s.isOk() && bank && *bank) s = mitgbank.putText("BANK", (*bank)->name);
    if (!s.isOk()) {
      (void)mitgbank.revert();
      (void)mitgbank.unlockRecord(rec);
      problem("Mitgl.Nr. " + nr + ": " + s.message());
      continue;
    }
    (void)mitgbank.unlockRecord(rec);
    ++out.changed;
  }
  (void)mitgbank.commit();
  (void)before.restore();
  return out;
}

}  // namespace zev::payments
