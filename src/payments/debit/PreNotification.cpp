#include "payments/debit/PreNotification.h"

#include "payments/debit/DebitAmounts.h"
#include "payments/debit/DebitRecords.h"
#include "payments/debit/DebitTables.h"

namespace zev::payments::debit {

Result<std::map<std::string, PreviousDebit>> PreNotification::previousDebits(xbase::WorkArea& c,
                                                                             const std::string& mandant) {
  std::map<std::string, PreviousDebit> out;
  ZEV_RETURN_IF_ERROR(c.setOrder(0));
  for (Status s = c.goTop();; s = c.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (c.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string mdt, field(c, "MDT"));
    ZEV_ASSIGN_OR_RETURN(std::string stage, field(c, "KZLS"));
    if (mdt != mandant || stage != "B") continue;
    PreviousDebit p;
    ZEV_ASSIGN_OR_RETURN(std::string nr, field(c, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(p.created, c.getDate("ERSTELLDAT"));
    ZEV_ASSIGN_OR_RETURN(p.iban, field(c, "IBAN"));
    ZEV_ASSIGN_OR_RETURN(p.mandateSequence, field(c, "MNDTFOLGE"));
    for (const DebitAmountField& f : kDebitAmountFields) {
      ZEV_ASSIGN_OR_RETURN(Money m, c.getMoney(f.control));
      p.amount += m;
    }
    auto it = out.find(nr);
    if (it == out.end() || it->second.created <= p.created) out[nr] = p;
  }
  return out;
}

std::string PreNotification::reason(const PreviousDebit* previous, Money amount, const std::string& iban,
                                    const std::string& mandateSequence, Date mandateSigned) {
  if (!previous) return "erste Lastschrift";
  if (previous->iban != iban || previous->mandateSequence != mandateSequence ||
      (!mandateSigned.isEmpty() && mandateSigned > previous->created))
    return "Mandat/Konto geändert";
  if (previous->amount != amount)
    return "Betrag " + commaAmount(amount) + " EUR statt " + commaAmount(previous->amount) + " EUR";
  return {};
}

}  // namespace zev::payments::debit
