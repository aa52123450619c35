#include "members/AssociationMemberCount.h"

#include <unordered_map>
#include <unordered_set>

#include "base/StringUtil.h"
#include "xbase/WorkArea.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

// Walks every record of a table; `each` reads the current one.
Status scan(xbase::WorkArea& a, const std::function<void(xbase::WorkArea&)>& each) {
  for (Status s = a.goTop(); ; s = a.skip(1)) {
    if (!s.isOk()) return s;
    if (a.eof()) return Status::ok();
    each(a);
  }
}

bool hasField(const xbase::WorkArea& a, const char* name) { return a.field(name) != nullptr; }

}  // namespace

Result<MemberCounts> AssociationMemberCount::count(const MemberCountTables& t, const MemberCountScope& scope,
                                                   const Progress& progress) {
  if (!t.members || !t.insurance || !t.banks) return Status::invalid("Mitgliederzählung ohne ihre Tabellen.");
  const Date m0 = Date::fromYmd(scope.today.year(), scope.today.month(), 1);
  const Date m1 = scope.today.endOfMonth();

  // Members with an insurance running in this month.
  std::unordered_set<std::string> insured;
  ZEV_RETURN_IF_ERROR(scan(*t.insurance, [&](xbase::WorkArea& a) {
    Date from = a.getDate("EINTR").valueOr(Date()), to = a.getDate("ENDER").valueOr(Date());
    if (from <= m1 && (to.isEmpty() || to >= m0)) insured.insert(xbase::fieldText(a, "MITGNR"));
  }));
  // Members with an active debit whose mandate is not blocked.
  std::unordered_set<std::string> debiting;
  ZEV_RETURN_IF_ERROR(scan(*t.banks, [&](xbase::WorkArea& a) {
    if (xbase::fieldText(a, "ZAHLRYMS") > "0" && a.getDate("LSDATUM").valueOr(Date()) <= m1 &&
        !a.getLogical("MNDTSPERRE").valueOr(false))
      debiting.insert(xbase::fieldText(a, "MITGNR"));
  }));
  // Owned properties per member (landlords).
  std::unordered_map<std::string, int64_t> owned;
  if (scope.variant.isLandlords() && t.properties)
    ZEV_RETURN_IF_ERROR(scan(*t.properties, [&](xbase::WorkArea& a) { ++owned[xbase::fieldText(a, "MITGNR")]; }));

  MemberCounts c;
  int64_t stayDays = 0, stayMembers = 0;
  uint32_t done = 0;
  const uint32_t total = t.members->recCount();
  xbase::WorkArea& m = *t.members;
  const bool mailField = hasField(m, "VSZEITUNG");
  for (Status s = m.goTop(); ; s = m.skip(1)) {
    if (!s.isOk()) return s;
    if (m.eof()) break;
    if (++done % 25 == 0 && progress && !progress(done, total)) return Status::cancelled("Zählen abgebrochen !");
    std::string nr = xbase::fieldText(m, "MITGNR");
    if (nr.compare(0, scope.mandantPrefix.size(), scope.mandantPrefix) != 0) continue;
    if (scope.variant.leavesOutOfMemberCount(nr)) continue;
    if (insured.count(nr)) ++c.insured;
    Date admitted = m.getDate("AUFNDAT").valueOr(Date()), left = m.getDate("ENDEM").valueOr(Date());
    if ((!left.isEmpty() && left < m0) || admitted > m1) continue;
    ++c.members;
    if (!scope.debtorClass.empty() && xbase::fieldText(m, "BEITART") == scope.debtorClass) ++c.debtors;
    if (auto it = owned.find(nr); it != owned.end()) {
      ++c.owners;
      c.properties += it->second;
    }
    if (!admitted.isEmpty() && !scope.yearStart.isEmpty() && admitted < scope.yearStart) {
      Date until = !left.isEmpty() && left < scope.yearStart ? left : scope.yearStart;
      stayDays += until.julian() - admitted.julian() + 1;
      ++stayMembers;
    }
    if (debiting.count(nr)) ++c.debits;
    if (m.getDecimal("ANZETK").valueOr(Decimal()) > Decimal()) {
      ++c.subscribers;
      if (mailField && xbase::fieldText(m, "VSZEITUNG") == "J") ++c.mailSubscribers;
    }
    if (m.getLogical("KZBFREI").valueOr(false)) ++c.exempt;
  }
  if (progress && !progress(total, total)) return Status::cancelled("Zählen abgebrochen !");
  if (stayMembers > 0) {
    // Months of 30 days, one place, rounded half up.
    int64_t tenths = (stayDays * 10 * 2 + stayMembers * 30) / (stayMembers * 30 * 2);
    c.averageMonths = Decimal(tenths, 1);
  } else {
    c.averageMonths = Decimal(0, 1);
  }
  return c;
}

Status AssociationMemberCount::write(xbase::WorkArea& z, const MemberCounts& c, Date today) {
  const std::pair<const char*, int64_t> counts[] = {
      {"ANZMITG", c.members},  {"ANZLS", c.debits},   {"ANZRS", c.insured},
      {"ANZABO", c.subscribers}, {"ANZABOMAIL", c.mailSubscribers}, {"ANZV", c.exempt},
      {"ANZSCHULDN", c.debtors}, {"ANZETUM", c.owners}, {"ANZOBJEKTE", c.properties}};
  for (const auto& [field, value] : counts)
    if (z.field(field)) ZEV_RETURN_IF_ERROR(z.putDecimal(field, Decimal::fromInt(value)));
  ZEV_RETURN_IF_ERROR(z.putDecimal("MONIVEREIN", c.averageMonths));
  return z.putDate("TAGDAT", today);
}

MemberCounts AssociationMemberCount::read(const xbase::WorkArea& z) {
  auto n = [&](const char* field) { return z.field(field) ? z.getDecimal(field).valueOr(Decimal()).units() : 0; };
  MemberCounts c;
  c.members = n("ANZMITG");
  c.debits = n("ANZLS");
  c.insured = n("ANZRS");
  c.subscribers = n("ANZABO");
  c.mailSubscribers = n("ANZABOMAIL");
  c.exempt = n("ANZV");
  c.debtors = n("ANZSCHULDN");
  c.owners = n("ANZETUM");
  c.properties = n("ANZOBJEKTE");
  c.averageMonths = z.getDecimal("MONIVEREIN").valueOr(Decimal(0, 1));
  return c;
}

std::vector<MemberCountRow> AssociationMemberCount::viewRows(const MemberCounts& c, Date yearStart, bool landlords) {
  auto share = [&](int64_t n) {
    if (c.members <= 0) return std::string("0.00");
    int64_t hundredths = (n * 10000 * 2 + c.members) / (c.members * 2);
    std::string cents = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (cents.size() < 2 ? "0" + cents : cents);
  };
  std::vector<MemberCountRow> rows;
  auto add = [&](const char* folge, const char* kind, int64_t n, bool shown) {
    if (shown) rows.push_back({folge, kind, std::to_string(n), share(n)});
  };
  add("01", "LS", c.debits, true);
  add("02", "RSV", c.insured, c.insured > 0);
  add("03", "ABO", c.subscribers, c.subscribers > 0);
  add("04", "ABO per Mail", c.mailSubscribers, c.mailSubscribers > 0);
  add("05", "B-frei", c.exempt, c.exempt > 0);
  add("06", "Mitgl. mit Eigentum", c.owners, c.owners > 0);
  rows.push_back({"07", "Insgesamt", std::to_string(c.members), "100.00"});
  if (c.debtors != 0) rows.push_back({"08", "davon Schuldner", std::to_string(c.debtors), ""});
  rows.push_back({"09", "", "", ""});
  rows.push_back({"10", "Verweildauer [Mon]", c.averageMonths.toString(),
                  yearStart.isEmpty() ? std::string() : "bis " + yearStart.addDays(-1).toGerman()});
  if (landlords) rows.push_back({"11", "Eigentumsobjekte", std::to_string(c.properties), share(c.properties)});
  return rows;
}

std::string AssociationMemberCount::nobodyCounted(const MemberCounts& c, const MemberCountScope& scope,
                                                  bool severalMandants, const std::string& mandant) {
  if (c.members > 0) return {};
  if (severalMandants) return "Keine Mitglieder vom Verein (Mandant) " + mandant + " gefunden !";
  return "Keine Mitglieder mit Aufnahmedatum < " + scope.today.endOfMonth().toGerman() + " gefunden !";
}

}  // namespace zev::members
