#include "members/MemberDuesBooking.h"

#include <cstdio>
#include <random>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/BookingFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"

namespace zev::members {

namespace {
std::string yearText(const Date& d) { return d.isEmpty() ? std::string() : std::to_string(d.year()); }
std::string lastDigit(const std::string& year) { return year.empty() ? std::string() : year.substr(year.size() - 1); }
}  // namespace

bool MemberDuesBooking::debit(const char* kind, Money amount, const std::string& text) {
  if (amount.isZero()) return true;
  if (!journal_) return true;  // the dialog does not open without its journal
  return common::bookToJournal(ui_, facts_, *journal_, facts_.cMitgnr, kind, amount, today_, text).isOk();
}

bool MemberDuesBooking::reactivate(const Reactivation& r) {
  xbase::WorkArea& a = member_;
  std::string jh1 = yearText(years_[0]);
  if (r.exempt) {
    (void)a.putLogical("KZBFREI", true);
    (void)a.putText("BEITART", "");
  } else {
    if (!r.correction) (void)a.putMoney("BTRG", r.amount);
    (void)a.putMoney("OBTRG", a.getMoney("OBTRG").valueOr(Money()) + r.amount);
  }
  // A correction leaves the year's debit state alone: the debit run still
  // charges a member it has not reached.
  if (!r.correction) (void)a.putText("JAHRW", lastDigit(jh1));
  (void)a.putText("SACHB", common::clerkText(facts_));
  (void)a.putDate("GUELTIG", today_);
  (void)a.commit();
  if (r.exempt) return true;
  return debit(common::buchart::kBeitrag, r.amount, r.correction ? "BEITRAGSKORREKTUR" : "BEITRAG " + jh1);
}

bool MemberDuesBooking::bookNewMember(const NewMember& n) {
  xbase::WorkArea& a = member_;
  MemberDues::NewMember dues = n.dues;
  if (!n.admissionFee) dues.aSollBeitrag[4] = Money();
  bool exempt = a.getLogical("KZBFREI").valueOr(false);
  bool instalments = a.getLogical("KZRATE").valueOr(false);
  const char* btrg[] = {"BTRG", "BTRG1", "BTRG2", "BTRG3", "AUFNG", "MAHNG", "NACHG1", "NACHG2"};
  const char* obtrg[] = {"OBTRG", "OBTRG1", "OBTRG2", "OBTRG3", "OAUFNG"};
  for (size_t i = 0; i < 8; ++i) (void)a.putMoney(btrg[i], dues.aBeitrag[i]);
  for (size_t i = 0; i < 5; ++i) (void)a.putMoney(obtrg[i], dues.aSollBeitrag[i]);
  std::string jh1 = yearText(years_[0]);
  (void)a.putText("JAHRW", lastDigit(jh1));
  if (instalments || exempt) {
    (void)a.putLogical("RECHNUNG", false);
    (void)a.putLogical("MAHNEN", false);
    (void)a.putMoney("RBETRAG", Money());
    (void)a.putMoney("MAHNBTRG", Money());
    (void)a.putDecimal("MAHNZAHL", Decimal());
    (void)a.putDate("MAHNDAT", Date());
  }
  (void)a.putDate("CRDATUM", n.creditFromStart ? a.getDate("BTGAB").valueOr(Date()) : Date());
  if (n.pin) (void)a.putText("PIN", *n.pin);
  (void)a.commit();

  bool ok = debit(common::buchart::kBeitrag, dues.aSollBeitrag[0], n.duesText);
  ok = debit(common::buchart::kBeitragVorjahr, dues.aSollBeitrag[1] + dues.aSollBeitrag[2] + dues.aSollBeitrag[3],
             "BEITRAG VORJAHR") && ok;
  ok = debit(common::buchart::kAufnahme, dues.aSollBeitrag[4], n.admissionText) && ok;
  return ok;
}

std::string MemberDuesBooking::newMemberDuesText(const data::AssociationVariant& variant, const std::string& mitgnr,
                                                 const std::string& klasse, xbase::WorkArea* duesTable,
                                                 const Date& currentYear) {
  std::string jh1 = yearText(currentYear);
  if (!variant.booksDuesUnderClassText(mitgnr)) return "Beitrag " + jh1;
  // The class text of the dues table stands for "Beitrag".
  std::string text = klasse;
  if (duesTable) {
    xbase::WorkArea& b = *duesTable;
    data::KeptPosition keep(b);
    std::string key = "B" + klasse + std::string(klasse.size() < 2 ? 2 - klasse.size() : 0, ' ');
    if (b.setOrder("IAKBEITR").isOk() && b.seek(xbase::SeekKey::ofText(utf8ToCp850(key))).valueOr(false))
      text = std::string(trim(b.getText("BTEXT").valueOr(klasse)));
  }
  return text + " " + jh1;
}

CounterBooking::Input MemberDuesBooking::creditPayments(const std::vector<MemberDues::CreditRow>& credit, Date today) {
  CounterBooking::Input in;
  in.zahlweg = "K";
  in.budat = today;
  for (const auto& c : credit) {
    auto& row = in.rows[static_cast<size_t>(c.row - 1)];
    row.amount += c.amount;
    row.text = c.text;
  }
  return in;
}

std::string MemberDuesBooking::randomPin(int from, int to) {
  static std::mt19937_64 rng{std::random_device{}()};
  std::uniform_int_distribution<int64_t> dist(from, to);
  char pin[8];
  std::snprintf(pin, sizeof pin, "%06lld", static_cast<long long>(dist(rng)));
  return pin;
}

}  // namespace zev::members
