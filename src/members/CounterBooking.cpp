#include "members/CounterBooking.h"

#include <cstdio>
#include <vector>

#include "common/BookingFunctions.h"
#include "members/MemberTexts.h"

namespace zev::members {

namespace {
const char* kOpen[CounterBooking::kRows] = {"OBTRG",  "OAUFNG", "ONACHG1", "ONACHG2", "OMAHNG",
                                            "OBTRG1", "OBTRG2", "OBTRG3",  "OALLG",   "OPRM1",
                                            "OPRM2",  "OPRM3",  "OPRM4",   "OBTRGNEXT", "OPRMNEXT"};

std::string yearOf(const Date& d) { return d.isEmpty() ? std::string() : std::to_string(d.year()); }

Money fieldMoney(const xbase::WorkArea& a, const char* f) { return a.getMoney(f).valueOr(Money()); }
}  // namespace

const char* CounterBooking::openField(int row) { return row >= 1 && row <= kRows ? kOpen[row - 1] : ""; }

bool CounterBooking::inInsurance(int row) { return (row >= 10 && row <= 13) || row == 15; }

bool CounterBooking::inRange(int row, Money amount) {
  int64_t limit = row >= 10 ? 100000 : 1000000;  // cents
  return amount.cents() < limit && amount.cents() > -limit;
}

bool CounterBooking::typeable(Money amount) { return amount.cents() < 1000000 && amount.cents() > -1000000; }

std::array<std::string, CounterBooking::kRows> CounterBooking::captions(const std::array<Date, 5>& y,
                                                                        const std::array<std::string, 5>& fees,
                                                                        bool nextYear, bool nextPremium) {
  std::array<std::string, kRows> c;
  c[0] = "Beitrag " + yearOf(y[0]);
  c[1] = fees[0];
  c[2] = fees[2];
  c[3] = fees[3];
  c[4] = fees[1];
  c[5] = "Beitrag " + yearOf(y[1]);
  c[6] = "Beitrag " + yearOf(y[2]);
  c[7] = "Beitrag " + yearOf(y[3]);
  c[8] = fees[4];
  c[9] = "Rechtsschutz " + yearOf(y[0]);
  c[10] = "Prämie " + yearOf(y[1]);
  c[11] = "Prämie " + yearOf(y[2]);
  c[12] = "Prämie " + yearOf(y[3]);
  c[13] = nextYear ? "Beitrag " + yearOf(y[4]) : std::string();
  c[14] = nextPremium ? "Prämie " + yearOf(y[4]) : std::string();
  return c;
}

Money CounterBooking::total(const Input& in) {
  Money t;
  for (const Row& r : in.rows) t += r.amount;
  return t;
}

std::array<Money, CounterBooking::kRows> CounterBooking::statementAmounts(Money amount, Money openPremium,
                                                                         bool endedLastYear) {
  std::array<Money, kRows> rows{};
  const int premiumRow = endedLastYear ? 11 : 10, duesRow = endedLastYear ? 6 : 1;
  Money premium;
  if (amount > Money() && openPremium > Money()) premium = amount < openPremium ? amount : openPremium;
  rows[static_cast<size_t>(premiumRow - 1)] = premium;
  rows[static_cast<size_t>(duesRow - 1)] = amount - premium;
  return rows;
}

int CounterBooking::check(Ui& ui, const Input& in, const Context& ctx) {
  if (!ctx.zahlwegKnown) {
    ui.messageBox({texts::kHinweis, texts::kUnbekannterZahlweg, Buttons::Ok, MessageIcon::Exclamation, 0});
    return -1;
  }
  for (int r = 1; r <= kRows; ++r) {
    const Row& row = in.rows[static_cast<size_t>(r - 1)];
    if (!row.amount.isZero() && row.text.find_first_not_of(' ') == std::string::npos) {
      ui.messageBox({texts::kHinweis, texts::kBuchungstextFehlt, Buttons::Ok, MessageIcon::Exclamation, 0});
      return r;
    }
  }
  for (int r = 1; r <= kRows; ++r) {
    if (inRange(r, in.rows[static_cast<size_t>(r - 1)].amount)) continue;
    ui.messageBox({texts::kHinweis, r >= 10 ? texts::kAusserhalbRsv : texts::kAusserhalb, Buttons::Ok,
                   MessageIcon::Exclamation, 0});
    return r;
  }
  if (in.budat.isEmpty()) {
    ui.messageBox({texts::kHinweis, texts::kBuchungsdatumFehlt, Buttons::Ok, MessageIcon::Exclamation, 0});
    return kDateMissing;
  }
  if (in.budat > ctx.today &&
      ui.messageBox({"Frage", texts::kVordatieren, Buttons::YesNo, MessageIcon::Question, 0}) != Answer::Yes)
    return -1;
  if (!ctx.currentYear.isEmpty() && in.budat < ctx.currentYear &&
      ui.messageBox({"Frage", texts::kVorjahr, Buttons::YesNo, MessageIcon::Question, 0}) != Answer::Yes)
    return -1;
  return 0;
}

Result<int> CounterBooking::book(Ui& ui, const common::AppFacts& facts, xbase::WorkArea& member,
                                 xbase::WorkArea* insurance, xbase::WorkArea& journal, const Input& in,
                                 const Context& ctx) {
  std::string mitgnr = member.getText("MITGNR").valueOr("");
  while (!mitgnr.empty() && mitgnr.back() == ' ') mitgnr.pop_back();
  bool premiums = false;
  for (int r = 1; r <= kRows; ++r)
    if (inInsurance(r) && !in.rows[static_cast<size_t>(r - 1)].amount.isZero()) premiums = true;
  bool haveInsurance = insurance && !insurance->eof();
  if (premiums && !haveInsurance) {
    ui.messageBox({texts::kAbbruch, texts::kNichtGebucht, Buttons::Ok, MessageIcon::Stop, 0});
    return Status::invalid(texts::kNichtGebucht);
  }
  if (premiums) {
    if (Status l = insurance->lockCurrent(true); !l.isOk()) {
      ui.notice("RECHTSCH-Datensatz bereits gesperrt. ", 0);
      return l;
    }
  }
  // The journal rows first: when one cannot be appended, the ones written
  // are taken back and the open amounts stay as they were.
  std::vector<uint32_t> written;
  auto takeBack = [&] {
    for (uint32_t rec : written) {
      if (!journal.goTo(rec).isOk() || !journal.lockCurrent(true).isOk()) continue;
      (void)journal.deleteRecord();
      (void)journal.unlockRecord(rec);
    }
    (void)journal.commit();
  };
  common::BookingOptions options;
  options.cZahlweg = in.zahlweg.empty() ? "K" : in.zahlweg;
  // Every row is a payment: a negative amount is cash paid out (HABEN
  // negative, with its route), not a debit.
  options.lAsPayment = true;
  for (int r = 1; r <= kRows; ++r) {
    const Row& row = in.rows[static_cast<size_t>(r - 1)];
    if (row.amount.isZero()) continue;
    char kind[12];
    std::snprintf(kind, sizeof kind, "%02d", r);
    auto rec = common::bookToJournal(ui, facts, journal, mitgnr, kind, -row.amount, in.budat, row.text, options);
    if (!rec) {
      takeBack();
      if (premiums) (void)insurance->unlockRecord(insurance->recNo());
      ui.messageBox({texts::kAbbruch, texts::kNichtGebucht, Buttons::Ok, MessageIcon::Stop, 0});
      return rec.status();
    }
    if (*rec) written.push_back(*rec);
  }
  // The open amounts.
  for (int r = 1; r <= kRows; ++r) {
    const Row& row = in.rows[static_cast<size_t>(r - 1)];
    if (row.amount.isZero()) continue;
    xbase::WorkArea& a = inInsurance(r) ? *insurance : member;
    Status s = a.putMoney(openField(r), fieldMoney(a, openField(r)) - row.amount);
    if (!s.isOk()) {
      (void)member.revert();
      if (premiums) (void)insurance->revert();
      takeBack();
      ui.messageBox({texts::kAbbruch, texts::kNichtGebucht, Buttons::Ok, MessageIcon::Stop, 0});
      return s;
    }
  }
  if (ctx.clearDunning && total(in) > Money()) {
    (void)member.putText("RMONAT", "");
    (void)member.putMoney("MAHNBTRG", Money());
    (void)member.putLogical("MAHNEN", false);
    (void)member.putDate("MAHNDAT", Date());
    (void)member.putDecimal("MAHNZAHL", Decimal());
  }
  Status c = member.commit();
  if (premiums) {
    Status ci = insurance->commit();
    if (c.isOk()) c = ci;
    (void)insurance->unlockRecord(insurance->recNo());
  }
  if (!c.isOk()) return c;
  return static_cast<int>(written.size());
}

}  // namespace zev::members
