#include "payments/booking/StatementRow.h"

#include "base/StringUtil.h"

namespace zev::payments::booking {
namespace {

Result<std::string> text(const xbase::WorkArea& a, const char* name) {
  ZEV_ASSIGN_OR_RETURN(std::string s, a.getText(name));
  return std::string(trim(s));
}

// The text cut to the field's width in characters (UTF-8 aware).
std::string cut(const std::string& s, size_t width) {
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (chars == width) return s.substr(0, i);
      ++chars;
    }
  }
  return s;
}

}  // namespace

std::string StatementRow::stateText() const {
  if (state == "J") return "gebucht";
  if (state == "D") return "doppelt gebucht";
  if (state == "B") return "war bereits gebucht";
  return "nicht gebucht";
}

Result<StatementRow> StatementRow::read(const xbase::WorkArea& a) {
  StatementRow r;
  r.recNo = a.recNo();
  ZEV_ASSIGN_OR_RETURN(r.state, text(a, "GEBUCHT"));
  ZEV_ASSIGN_OR_RETURN(std::string baz, text(a, "BAZ"));
  r.expected = baz == "J";
  ZEV_ASSIGN_OR_RETURN(r.memberNumber, text(a, "MITGNR"));
  ZEV_ASSIGN_OR_RETURN(r.name, text(a, "NAME"));
  ZEV_ASSIGN_OR_RETURN(r.firstName, text(a, "VNAME"));
  ZEV_ASSIGN_OR_RETURN(std::string ls, text(a, "LS"));
  r.directDebit = ls == "J";
  ZEV_ASSIGN_OR_RETURN(r.payer, text(a, "AUFTRGEBER"));
  ZEV_ASSIGN_OR_RETURN(r.payerKey, text(a, "KEYNAME"));
  ZEV_ASSIGN_OR_RETURN(r.bookingText, text(a, "BUCHTEXT"));
  for (int i = 0; i < 4; ++i) {
    const std::string f = "VZWECK" + std::to_string(i + 1);
    ZEV_ASSIGN_OR_RETURN(r.purpose[i], text(a, f.c_str()));
  }
  ZEV_ASSIGN_OR_RETURN(r.bankCode, text(a, "BLZ"));
  ZEV_ASSIGN_OR_RETURN(r.accountNumber, text(a, "KTONR"));
  ZEV_ASSIGN_OR_RETURN(r.statementNumber, text(a, "AUSZUG"));
  ZEV_ASSIGN_OR_RETURN(r.valueDate, a.getDate("VALUTA"));
  ZEV_ASSIGN_OR_RETURN(r.bookingDate, a.getDate("BUCHDAT"));
  ZEV_ASSIGN_OR_RETURN(r.amount, a.getMoney("BETRAG"));
  ZEV_ASSIGN_OR_RETURN(r.transactionCode, text(a, "GVC"));
  ZEV_ASSIGN_OR_RETURN(r.route, text(a, "ZAHLWEG"));
  ZEV_ASSIGN_OR_RETURN(r.source, text(a, "IMPORT"));
  ZEV_ASSIGN_OR_RETURN(std::string sh, text(a, "SH"));
  r.credit = sh != "S";
  ZEV_ASSIGN_OR_RETURN(std::string kind, text(a, "ART"));
  r.kind = kind.empty() ? 'G' : kind[0];
  ZEV_ASSIGN_OR_RETURN(r.iban, text(a, "IBAN"));
  ZEV_ASSIGN_OR_RETURN(r.bic, text(a, "BIC"));
  ZEV_ASSIGN_OR_RETURN(r.endToEndId, text(a, "EREF"));
  ZEV_ASSIGN_OR_RETURN(r.mandateReference, text(a, "MREF"));
  ZEV_ASSIGN_OR_RETURN(r.returnReason, text(a, "RUECKGRUND"));
  ZEV_ASSIGN_OR_RETURN(std::string rule, text(a, "REGEL"));
  r.rule = rule.empty() ? ' ' : rule[0];
  ZEV_ASSIGN_OR_RETURN(r.entryKey, text(a, "EINTRAG"));
  ZEV_ASSIGN_OR_RETURN(r.remittance, text(a, "ZWECK"));
  return r;
}

Status StatementRow::write(xbase::WorkArea& a) const {
  auto put = [&](const char* name, const std::string& value, size_t width) { return a.putText(name, cut(value, width)); };
  ZEV_RETURN_IF_ERROR(put("GEBUCHT", state, 1));
  ZEV_RETURN_IF_ERROR(put("BAZ", expected ? "J" : "N", 1));
  ZEV_RETURN_IF_ERROR(put("MITGNR", memberNumber, 12));
  ZEV_RETURN_IF_ERROR(put("NAME", name, 30));
  ZEV_RETURN_IF_ERROR(put("VNAME", firstName, 25));
  ZEV_RETURN_IF_ERROR(put("LS", directDebit ? "J" : "N", 1));
  ZEV_RETURN_IF_ERROR(put("AUFTRGEBER", payer, 54));
  ZEV_RETURN_IF_ERROR(put("KEYNAME", payerKey, 60));
  ZEV_RETURN_IF_ERROR(put("BUCHTEXT", bookingText, 27));
  for (int i = 0; i < 4; ++i) {
    const std::string f = "VZWECK" + std::to_string(i + 1);
    ZEV_RETURN_IF_ERROR(put(f.c_str(), purpose[i], 27));
  }
  ZEV_RETURN_IF_ERROR(put("BLZ", bankCode, 8));
  ZEV_RETURN_IF_ERROR(put("KTONR", accountNumber, 12));
  ZEV_RETURN_IF_ERROR(put("AUSZUG", statementNumber, 20));
  ZEV_RETURN_IF_ERROR(a.putDate("VALUTA", valueDate));
  ZEV_RETURN_IF_ERROR(a.putDate("BUCHDAT", bookingDate));
  ZEV_RETURN_IF_ERROR(a.putMoney("BETRAG", amount));
  ZEV_RETURN_IF_ERROR(put("GVC", transactionCode, 3));
  ZEV_RETURN_IF_ERROR(put("ZAHLWEG", route, 1));
  ZEV_RETURN_IF_ERROR(put("IMPORT", source, 60));
  ZEV_RETURN_IF_ERROR(put("SH", credit ? "H" : "S", 1));
  ZEV_RETURN_IF_ERROR(put("ART", std::string(1, kind), 1));
  ZEV_RETURN_IF_ERROR(put("IBAN", iban, 34));
  ZEV_RETURN_IF_ERROR(put("BIC", bic, 11));
  ZEV_RETURN_IF_ERROR(put("EREF", endToEndId, 35));
  ZEV_RETURN_IF_ERROR(put("MREF", mandateReference, 35));
  ZEV_RETURN_IF_ERROR(put("RUECKGRUND", returnReason, 4));
  ZEV_RETURN_IF_ERROR(put("REGEL", rule == ' ' ? "" : std::string(1, rule), 1));
  ZEV_RETURN_IF_ERROR(put("EINTRAG", entryKey, 16));
  return put("ZWECK", remittance, 254);
}

}  // namespace zev::payments::booking
