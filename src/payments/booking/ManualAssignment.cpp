#include "payments/booking/ManualAssignment.h"

#include "base/StringUtil.h"
#include "payments/booking/PayerAccounts.h"
#include "payments/booking/StatementRow.h"
#include "payments/debit/DebitRecords.h"

namespace zev::payments::booking {

Status assignByHand(StatementTables& t, uint32_t recNo, const std::string& memberNumber, const std::string& clerk,
                    Date today, const ExpectedPaymentLookup& expected) {
  const std::string nr(trim(memberNumber));
  ZEV_ASSIGN_OR_RETURN(bool found, debit::seekMember(t.debit.mitglied, "IMITGNR", nr));
  if (!found) return Status::notFound("Mitglied nicht gefunden: " + nr);
  ZEV_ASSIGN_OR_RETURN(std::string name, debit::field(t.debit.mitglied, "NAME"));
  ZEV_ASSIGN_OR_RETURN(std::string first, debit::field(t.debit.mitglied, "VNAME"));
  ZEV_ASSIGN_OR_RETURN(bool ls, t.debit.mitglied.getLogical("LASTS"));

  ZEV_RETURN_IF_ERROR(t.mt940.goTo(recNo));
  ZEV_ASSIGN_OR_RETURN(StatementRow row, StatementRow::read(t.mt940));
  if (row.state == "J" || row.state == "D") return Status::invalid("Der Umsatz ist bereits gebucht.");
  row.memberNumber = nr;
  row.name = name;
  row.firstName = first;
  row.directDebit = ls;
  row.rule = 'H';
  row.expected = false;
  if (expected.byMember) {
    ZEV_ASSIGN_OR_RETURN(auto x, expected.byMember(nr));
    if (x) {
      row.expected = true;
      if (x->isBooked()) row.state = "B";
    }
  }
  if (!t.mt940.lockCurrent(true).isOk()) return Status::locked("MT940-Datensatz gesperrt.");
  Status s = row.write(t.mt940);
  if (s.isOk()) s = t.mt940.commit();
  if (!s.isOk()) (void)t.mt940.revert();
  (void)t.mt940.unlockRecord(recNo);
  ZEV_RETURN_IF_ERROR(s);
  if (row.kind == 'G' && !row.iban.empty()) {
    ZEV_RETURN_IF_ERROR(PayerAccounts::remember(t.zahlerkt, {0, nr, row.iban, row.payer, today, clerk}).status());
  }
  return Status::ok();
}

}  // namespace zev::payments::booking
