#include "payments/SplitBooking.h"

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "data/KeptPosition.h"

namespace zev::payments {

Result<std::vector<SplitRow>> SplitBooking::load(xbase::WorkArea& journal, std::string_view mitgnr, Date bookingDate,
                                                 std::string_view route) {
  data::KeptPosition before(journal);
  ZEV_RETURN_IF_ERROR(journal.setOrder("IMIJOURN"));
  std::vector<SplitRow> rows;
  auto found = journal.seek(xbase::SeekKey::ofText(utf8ToCp850(padRight(trim(mitgnr), 12))));
  if (!found) return found.status();
  for (bool more = *found; more && !journal.eof();) {
    auto nr = journal.getText("MITGNR");
    auto kind = journal.getText("BUCHART");
    auto soll = journal.getMoney("SOLL");
    auto text = journal.getText("BUTEXT");
    auto sachb = journal.getText("SACHB");
    if (!nr || !kind || !soll || !text || !sachb) return Status::ioError("JOURNAL nicht lesbar.");
    if (trim(*nr) != trim(mitgnr)) break;
    if (*kind == common::buchart::kSonderkosten && !soll->isZero())
      rows.push_back({bookingDate, *text, *soll, Money(), std::string(route), *sachb});
    ZEV_RETURN_IF_ERROR(journal.skip(1));
  }
  ZEV_RETURN_IF_ERROR(before.restore());
  return rows;
}

Money SplitBooking::openDisplay(const std::vector<SplitRow>& rows, Money oallg) {
  Money paid;
  for (const auto& r : rows) paid += r.haben;
  return paid - oallg;
}

SplitResult SplitBooking::book(xbase::WorkArea& m, xbase::WorkArea& journal, const std::vector<SplitRow>& rows,
                               bool clearDunning, Ui& ui, const common::AppFacts& facts, Date today) {
  SplitResult out;
  if (m.eof()) {
    out.problems.push_back("Mitglied nicht gefunden.");
    return out;
  }
  const uint32_t rec = m.recNo();
  for (const auto& row : rows) {
    if (row.haben.isZero()) continue;
    if (!m.lockRecord(rec).isOk()) {
      out.problems.push_back("Mitglieds-Datensatz bereits gesperrt. " + row.text);
      continue;
    }
    auto nr = m.getText("MITGNR");
    auto oallg = m.getMoney("OALLG");
    Status s = !nr ? nr.status() : oallg.status();
    if (s.isOk()) {
      common::BookingOptions o;
      o.cZahlweg = row.route;
      o.lAsPayment = true;
      auto booked = common::bookToJournal(ui, facts, journal, *nr, common::buchart::kSonderkosten, -row.haben, row.date,
                                   row.text, o);
      s = booked.status();
    }
    if (s.isOk()) s = m.putMoney("OALLG", *oallg - row.haben);
    if (s.isOk()) s = m.putDate("GUELTIG", today);
    if (s.isOk() && clearDunning && row.haben > Money()) {
      s = m.putText("RMONAT", "");
      if (s.isOk()) s = m.putMoney("MAHNBTRG", Money());
      if (s.isOk()) s = m.putLogical("MAHNEN", false);
      if (s.isOk()) s = m.putDate("MAHNDAT", Date());
      if (s.isOk()) s = m.putDecimal("MAHNZAHL", Decimal::fromInt(0));
    }
    if (!s.isOk()) (void)m.revert();
    Status u = m.unlockRecord(rec);
    if (s.isOk()) s = u;
    if (!s.isOk()) {
      out.problems.push_back(row.text + ": " + s.message());
      continue;
    }
    ++out.booked;
  }
  (void)m.commit();
  return out;
}

std::string SplitBooking::endMessage(const SplitResult& r) {
  std::string text = std::to_string(r.booked) + "x Sonderkosten gebucht.";
  for (const auto& p : r.problems) text += "\r\nNicht gebucht: " + p;
  return text;
}

}  // namespace zev::payments
