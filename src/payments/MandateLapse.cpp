#include "payments/MandateLapse.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "payments/SepaMandate.h"

namespace zev::payments {

Date MandateLapse::lapsesOn(Date lastDebit, Date signedOn) {
  Date from = lastDebit;
  if (from.isEmpty() || (!signedOn.isEmpty() && signedOn > from)) from = signedOn;
  return from.isEmpty() ? Date() : from.addMonths(kMonths);
}

Result<Date> MandateLapse::lastDebit(xbase::WorkArea& journal, std::string_view mitgnr) {
  data::KeptPosition before(journal);
  // IMIJOURN: member number + descending date key, so the newest row comes first.
  ZEV_RETURN_IF_ERROR(journal.setOrder("IMIJOURN"));
  auto found = journal.seek(xbase::SeekKey::ofText(utf8ToCp850(padRight(trim(mitgnr), 12))));
  if (!found) return found.status();
  Date last;
  for (bool more = *found; more && !journal.eof();) {
    auto nr = journal.getText("MITGNR");
    auto route = journal.getText("ZAHLWEG");
    auto haben = journal.getMoney("HABEN");
    auto date = journal.getDate("BUDAT");
    if (!nr || !route || !haben || !date) return Status::ioError("JOURNAL nicht lesbar.");
    if (trim(*nr) != trim(mitgnr)) break;
    if (*route == "L" && *haben > Money() && (last.isEmpty() || *date > last)) {
      last = *date;
      break;
    }
    ZEV_RETURN_IF_ERROR(journal.skip(1));
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  return last;
}

Result<bool> MandateLapse::isLapsed(xbase::WorkArea& journal, std::string_view mitgnr, Date signedOn, Date today) {
  if (!signedOn.isEmpty() && signedOn.addMonths(kMonths) > today) return false;
  ZEV_ASSIGN_OR_RETURN(Date last, lastDebit(journal, mitgnr));
  const Date on = lapsesOn(last, signedOn);
  return !on.isEmpty() && on <= today;
}

std::string MandateLapse::lapseNotice(const MandateLapseRow& row, Date today, int warnMonths) {
  if (row.lapsesOn.isEmpty()) return {};
  if (row.lapsesOn <= today)
    return "Mandat seit " + row.lapsesOn.toGerman() + " erloschen (36 Monate ohne Lastschrift).";
  if (row.lapsesOn <= today.addMonths(warnMonths)) return "Mandat erlischt am " + row.lapsesOn.toGerman() + ".";
  return {};
}

Result<std::vector<MandateLapseRow>> MandateLapse::query(xbase::WorkArea& mitgbank, xbase::WorkArea& journal,
                                                         Date today, int warnMonths) {
  data::KeptPosition before(mitgbank);
  std::vector<MandateLapseRow> rows;
  const Date horizon = today.addMonths(warnMonths);
  ZEV_RETURN_IF_ERROR(mitgbank.setOrder(1));
  ZEV_RETURN_IF_ERROR(mitgbank.goTop());
  while (!mitgbank.eof()) {
    auto b = BankSnapshot::read(mitgbank);
    if (!b) return b.status();
    if (trim(b->zahlryms) != "0" && !trim(b->zahlryms).empty()) {
      MandateLapseRow r;
      r.mitgnr = b->mitgnr;
      r.reference = SepaMandate::reference(b->mitgnr, b->mndtfolge);
      auto last = lastDebit(journal, b->mitgnr);
      if (!last) return last.status();
      r.lastDebit = *last;
      r.signedOn = b->mandatdat;
      r.lapsesOn = lapsesOn(r.lastDebit, r.signedOn);
      r.lapsed = !r.lapsesOn.isEmpty() && r.lapsesOn <= today;
      if (!r.lapsesOn.isEmpty() && r.lapsesOn <= horizon) rows.push_back(std::move(r));
    }
    ZEV_RETURN_IF_ERROR(mitgbank.skip(1));
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  return rows;
}

}  // namespace zev::payments
