#include "lists/MemberStatisticRun.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"

namespace zev::lists {
namespace {

using xbase::WorkArea;

constexpr int kProgressStep = 50;
const std::string kNoClass = " frei";

std::string textOf(const WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto r = a->getText(field);
  return r.isOk() ? *r : std::string();
}
Date dateOf(const WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto r = a->getDate(field);
  return r.isOk() ? *r : Date();
}

std::string column(int c) {
  char name[8];
  std::snprintf(name, sizeof name, "WERT%02d", c);
  return name;
}

}  // namespace

struct MemberStatisticRun::Tables {
  data::SharedTable::Ptr mitglied, rechtsch, mitgbank, beitrag, statistk, beratung, tabelle;
  WorkArea *m = nullptr, *rs = nullptr, *bank = nullptr, *dues = nullptr, *stat = nullptr, *cons = nullptr,
           *tab = nullptr;
  std::vector<data::KeptPosition> saved;
  bool locked = false;
};

MemberStatisticRun::MemberStatisticRun(ListRunPlace& place, StatisticOptions options)
    : place_(place), o_(std::move(options)) {}

MemberStatisticRun::~MemberStatisticRun() { closeTables(); }

Ui& MemberStatisticRun::ui() { return place_.session.ui(); }

std::string MemberStatisticRun::plzIndexOf(const std::string& association, const std::string& mandant, bool premium) {
  return padRight(association, 2).substr(0, 2) + padRight(mandant, 1).substr(0, 1) + (premium ? "RSV" : "00N");
}

int MemberStatisticRun::monthsToRebuild(int year, Date today) {
  if (year < today.year()) return 12;
  return year == today.year() ? today.month() : 0;
}

Status MemberStatisticRun::openTables() {
  t_ = std::make_unique<Tables>();
  auto open = [&](data::SharedTable::Ptr& p, WorkArea*& a, const char* name, const char* tag) -> Status {
    p = data::SharedTable::open(place_.session, (place_.dataDir / name).string());
    if (!p || !p->lOK || !p->area()) return Status::notFound(std::string(name) + ".DBF");
    a = p->area();
    t_->saved.emplace_back(*a);
    return a->setOrder(tag);
  };
  ZEV_RETURN_IF_ERROR(open(t_->mitglied, t_->m, "MITGLIED", "IMITGNR"));
  ZEV_RETURN_IF_ERROR(open(t_->rechtsch, t_->rs, "RECHTSCH", "IMIRECHT"));
  ZEV_RETURN_IF_ERROR(open(t_->mitgbank, t_->bank, "MITGBANK", "IMIMITGB"));
  ZEV_RETURN_IF_ERROR(open(t_->beitrag, t_->dues, "BEITRAG", "IAKBEITR"));
  ZEV_RETURN_IF_ERROR(open(t_->statistk, t_->stat, "STATISTK", "IJHSTATI"));
  if (!o_.yearStart) {
    ZEV_RETURN_IF_ERROR(open(t_->beratung, t_->cons, "BERATUNG", "IBDBERAT"));
    ZEV_RETURN_IF_ERROR(open(t_->tabelle, t_->tab, "TABELLE", "ITYP"));
  }
  return Status::ok();
}

void MemberStatisticRun::closeTables() {
  if (!t_) return;
  cond_ = {};
  if (t_->locked && t_->stat) (void)t_->stat->unlockAll();
  t_->saved.clear();
  for (auto* p : {&t_->mitglied, &t_->rechtsch, &t_->mitgbank, &t_->beitrag, &t_->statistk, &t_->beratung,
                  &t_->tabelle})
    if (*p) (*p)->release();
  t_.reset();
}

bool MemberStatisticRun::prepare(StatisticResult& r) {
  if (Status s = openTables(); !s.isOk()) {
    ui().error("Fehler", s.message());
    closeTables();
    return false;
  }
  if (!t_->stat->lockFile().isOk()) {
    closeTables();
    ui().info("Hinweis", "Kann STATISTK.dbf nicht sperren !!!");
    return false;
  }
  t_->locked = true;
  const data::AssociationVariant variant = place_.facts.variant();
  // The dues classes of the dues table ("B" rows) and the blank class.
  classes_ = {kNoClass};
  skipped_.clear();
  amounts_.clear();
  for (Status s = t_->dues->goTop(); s.isOk() && !t_->dues->eof(); s = t_->dues->skip()) {
    const std::string art = textOf(t_->dues, "ART");
    if (art == "B" || art == "R") {
      auto amount = t_->dues->getDecimal("BETRAG");
      amounts_.push_back({art[0], std::string(trim(textOf(t_->dues, "KLASSE"))), dateOf(t_->dues, "GUELTIGVON"),
                          amount.isOk() ? amount->rescaled(2).units() : 0});
    }
    if (art != "B") continue;
    std::string k = padRight(textOf(t_->dues, "KLASSE"), 2);
    if (k == "Z " && variant.leavesClassZOutOfStatistic()) continue;
    classes_.insert(k);
  }
  if (!o_.premiumClasses)
    for (const auto& k : classes_) r.counts.addClass(k);
  countRsv_ = t_->rs->recCount() > 0;
  if (!o_.allMembers && !trim(o_.cCondition).empty()) {
    ListAreas areas;
    areas.walked = t_->m;
    areas.mitglied = t_->m;
    areas.rechtsch = t_->rs;
    areas.mitgbank = t_->bank;
    auto c = MemberListRun::expressionCondition(o_.cCondition, areas, place_.session);
    if (!c) {
      closeTables();
      ui().messageBox({"Fehler", "Fehlerhafte Selektion, bitte Schreibweise überprüfen!\r\n" + c.status().message(),
                       Buttons::Ok, MessageIcon::Exclamation, 0});
      return false;
    }
    cond_ = std::move(*c);
  }
  return true;
}

MemberStatisticRun::Pass MemberStatisticRun::countMembers(const StatisticPeriod& period, StatisticCounts& counts,
                                                          int64_t& members, int64_t done, int64_t total) {
  const data::AssociationVariant variant = place_.facts.variant();
  WorkArea& m = *t_->m;
  Status s = Status::ok();
  for (s = m.goTop(); s.isOk() && !m.eof(); s = m.skip()) {
    if (++done % kProgressStep == 0) {
      if (place_.idle) place_.idle();
      if (progress_ && !progress_(done, total)) return Pass::Cancelled;
    }
    const std::string nr = textOf(&m, "MITGNR");
    if (place_.facts.cMDT.size() > 1 && common::mandantOf(nr, place_.facts.cMDT) != o_.mandant) continue;
    if (variant.leavesOutOfStatistic(nr)) continue;
    if (skipped_.count(nr)) continue;
    auto rs = common::seekMemberNumber(*t_->rs, nr);
    auto bank = common::seekMemberNumber(*t_->bank, nr);
    if (!rs || !bank) {
      s = !rs ? rs.status() : bank.status();
      break;
    }
    if (cond_.test) {
      auto keep = cond_.test();
      if (!keep) {
        s = keep.status();
        break;
      }
      if (!*keep) continue;
    }
    StatisticMember sm;
    sm.klasse = padRight(textOf(&m, "BEITART"), 2);
    if (trim(sm.klasse).empty()) sm.klasse = kNoClass;
    if (!classes_.count(sm.klasse)) {
      if (trim(sm.klasse) == "X") {
        classes_.insert(sm.klasse);
      } else {
        Answer a = ui().messageBox({"Hinweis", "Unbekannte Beitragsklasse " + sm.klasse + ", Mitgl.Nr.: " + nr,
                                    Buttons::OkCancel, MessageIcon::Exclamation, 0});
        if (a != Answer::Ok) return Pass::Cancelled;
        skipped_.insert(nr);  // asked once, also over the months of a rebuild
        continue;
      }
    }
    if (!o_.premiumClasses) counts.addClass(sm.klasse);
    sm.aufndat = dateOf(&m, "AUFNDAT");
    sm.kuedat = dateOf(&m, "KUEDAT");
    sm.endem = dateOf(&m, "ENDEM");
    auto copies = m.getDecimal("ANZETK");
    sm.anzetk = copies.isOk() ? static_cast<int>(copies->units()) : 0;
    sm.hasRsv = *rs;
    sm.eintr = dateOf(t_->rs, "EINTR");
    sm.ender = dateOf(t_->rs, "ENDER");
    sm.hasBank = *bank;
    sm.lsdatum = dateOf(t_->bank, "LSDATUM");
    sm.zahlryms = textOf(t_->bank, "ZAHLRYMS");
    if (o_.premiumClasses) {
      sm.pkl = padRight(textOf(t_->rs, "PKL"), 2);
      auto rechts = m.getLogical("RECHTS");
      sm.rechts = rechts.isOk() && *rechts;
      if (sm.hasRsv && trim(sm.pkl) == "*") continue;
      // Insured members count under dues class and premium class.
      std::string klasse = sm.klasse == kNoClass ? std::string("  ") : sm.klasse;
      if (sm.hasRsv && sm.rechts && !trim(sm.pkl).empty()) klasse += sm.pkl;
      else klasse = sm.klasse;
      counts.addPremium(sm, period, klasse);
    } else {
      counts.add(sm, period, countRsv_);
    }
    ++members;
  }
  if (!s.isOk()) {
    ui().error("Fehler", s.message());
    return Pass::Failed;
  }
  if (o_.premiumClasses) addExpectedIncome(counts, period);
  return Pass::Done;
}

void MemberStatisticRun::addExpectedIncome(StatisticCounts& counts, const StatisticPeriod& p) const {
  // The amount of a class valid at the end of the period (the latest row
  // not valid only after it, else the earliest).
  auto amount = [&](char art, const std::string& klasse) -> int64_t {
    const Amount* best = nullptr;
    for (const Amount& a : amounts_) {
      if (a.art != art || a.klasse != trim(klasse)) continue;
      const bool valid = a.from.isEmpty() || !(a.from > p.E);
      const bool bestValid = best && (best->from.isEmpty() || !(best->from > p.E));
      if (!best || (valid && !bestValid) || (valid == bestValid && (valid ? best->from < a.from : a.from < best->from)))
        best = &a;
    }
    return best ? best->cents : 0;
  };
  const int column = p.yearStart ? 14 : p.month;
  std::vector<std::pair<std::string, int64_t>> income;
  for (const auto& [key, values] : counts.rows()) {
    if (key.first != "010M    ") continue;
    const std::string& k = key.second;
    const int64_t cents = amount('B', k.substr(0, 2)) + (k.size() > 2 ? amount('R', k.substr(2)) : 0);
    const int64_t total = values[static_cast<size_t>(column - 1)] * cents;
    income.emplace_back(k, (total + 50) / 100);  // whole euros
  }
  for (const auto& [k, euros] : income) counts.set("050ESOLL", k, column, euros);
}

Status MemberStatisticRun::countConsultations(int year, StatisticCounts& out, bool& offered) {
  offered = false;
  if (!t_->tab || !t_->cons) return Status::ok();
  // The known advice places ("RBST") and reasons ("RBGR").
  auto codes = [&](const char* typ) -> Result<std::set<std::string>> {
    std::set<std::string> found;
    ZEV_ASSIGN_OR_RETURN(bool any, t_->tab->seek(xbase::SeekKey::ofText(typ)));
    for (Status s = Status::ok(); any && s.isOk() && !t_->tab->eof() && textOf(t_->tab, "TYP") == typ;
         s = t_->tab->skip())
      found.insert(std::string(trim(textOf(t_->tab, "TABNR"))));
    return found;
  };
  ZEV_ASSIGN_OR_RETURN(std::set<std::string> places, codes("RBST"));
  if (places.empty()) return Status::ok();
  ZEV_ASSIGN_OR_RETURN(std::set<std::string> reasons, codes("RBGR"));
  offered = true;
  WorkArea& b = *t_->cons;
  ZEV_ASSIGN_OR_RETURN(bool any, b.seek(xbase::SeekKey::ofText(std::to_string(year))));
  const bool byMandant = place_.facts.cMDT.size() > 1;
  for (Status s = Status::ok(); any && !b.eof(); s = b.skip()) {
    ZEV_RETURN_IF_ERROR(s);
    if (b.eof()) break;
    const Date day = dateOf(&b, "BDATUM");
    if (day.isEmpty() || day.year() != year) break;
    if (byMandant && padRight(textOf(&b, "MDT"), 1).substr(0, 1) != padRight(o_.mandant, 1).substr(0, 1)) continue;
    const std::string place(trim(textOf(&b, "BSTELLE")));
    const std::string reason(trim(textOf(&b, "BGRUND")));
    if (places.count(place)) out.addConsultation("125RBRT ", place, day.month());
    if (!reason.empty() && reasons.count(reason)) out.addConsultation("126RBRG ", reason, day.month());
  }
  return Status::ok();
}

StatisticResult MemberStatisticRun::start() {
  StatisticResult r;
  std::string problem;
  auto period = o_.yearStart ? StatisticPeriod::startOfYear(o_.reference, &problem)
                             : StatisticPeriod::ofMonth(o_.year, o_.month, &problem);
  if (!period) {
    ui().info("Hinweis", problem);
    return r;
  }
  if (!prepare(r)) return r;
  const Pass pass = countMembers(*period, r.counts, r.members, 0, t_->m->recCount());
  if (pass != Pass::Done) {
    closeTables();
    r.end = StatisticResult::End::Cancelled;
    if (pass == Pass::Cancelled) ui().info("Hinweis", "Statistik abgebrochen");
    else r.end = StatisticResult::End::Stopped;
    return r;
  }
  bool offered = false;
  Status s = period->yearStart || o_.premiumClasses ? Status::ok()
                                                    : countConsultations(period->year, r.consultations, offered);
  if (s.isOk()) s = writeRows(r.counts, *period, countRsv_);
  if (s.isOk() && offered) s = writeConsultations(r.consultations, period->year);
  if (s.isOk()) s = readMembersByMonth(*period, r);
  closeTables();
  if (!s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  r.end = StatisticResult::End::Done;
  return r;
}

StatisticResult MemberStatisticRun::rebuild(int lastMonth) {
  StatisticResult r;
  std::string problem;
  if (!StatisticPeriod::ofMonth(o_.year, 1, &problem)) {
    ui().info("Hinweis", problem);
    return r;
  }
  if (lastMonth < 1) {
    ui().info("Hinweis", "Für " + std::to_string(o_.year) + " gibt es noch keinen Monat neu zu erstellen.");
    return r;
  }
  const int Y = o_.year;
  lastMonth = std::min(lastMonth, 12);
  // The year-start run on the reference date when it lies in the year.
  const Date reference = !o_.reference.isEmpty() && o_.reference.year() == Y ? o_.reference : Date::fromYmd(Y, 1, 1);
  std::vector<StatisticPeriod> periods{*StatisticPeriod::startOfYear(reference)};
  for (int month = 1; month <= lastMonth; ++month) periods.push_back(*StatisticPeriod::ofMonth(Y, month));
  const bool yearStart = o_.yearStart;
  o_.yearStart = false;  // the consultations' tables are needed
  const bool ready = prepare(r);
  o_.yearStart = yearStart;
  if (!ready) return r;
  // Count everything first: the year's rows are replaced only when every
  // month was counted.
  const int64_t perPass = t_->m->recCount();
  const int64_t total = perPass * static_cast<int64_t>(periods.size());
  std::vector<StatisticCounts> counts(periods.size());
  for (size_t i = 0; i < periods.size(); ++i) {
    for (const auto& k : classes_) counts[i].addClass(k);
    int64_t members = 0;
    const Pass pass = countMembers(periods[i], counts[i], members, perPass * static_cast<int64_t>(i), total);
    if (pass != Pass::Done) {
      closeTables();
      char mm[3];
      std::snprintf(mm, sizeof mm, "%02d", periods[i].month);
      ui().info("Hinweis", std::string("Abruch Statistik für Monat ") + mm);
      r.end = pass == Pass::Cancelled ? StatisticResult::End::Cancelled : StatisticResult::End::Stopped;
      return r;
    }
    r.members = members;
  }
  bool offered = false;
  Status s = o_.premiumClasses ? Status::ok() : countConsultations(Y, r.consultations, offered);
  if (s.isOk()) s = deleteRows(Y, "");
  for (size_t i = 0; s.isOk() && i < periods.size(); ++i) s = writeRows(counts[i], periods[i], countRsv_);
  if (s.isOk() && offered) s = writeConsultations(r.consultations, Y);
  r.counts = counts.back();
  if (s.isOk()) s = readMembersByMonth(periods.back(), r);
  closeTables();
  if (!s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  r.end = StatisticResult::End::Done;
  ui().info("Hinweis", "Statistik für " + std::to_string(Y) + " neu erstellt");
  return r;
}

Status MemberStatisticRun::deleteRows(int year, const std::string& typPrefix) {
  WorkArea& st = *t_->stat;
  const std::string prefix = std::to_string(year) + plzIndex() + typPrefix;
  std::vector<uint32_t> rows;
  ZEV_ASSIGN_OR_RETURN(bool any, st.seek(xbase::SeekKey::ofText(utf8ToCp850(prefix))));
  for (Status s = Status::ok(); any && !st.eof(); s = st.skip()) {
    ZEV_RETURN_IF_ERROR(s);
    if (st.eof()) break;
    auto key = st.getRaw("JH");
    auto index = st.getRaw("PLZINDEX");
    auto typ = st.getRaw("TYP");
    if (!key.isOk() || !index.isOk() || !typ.isOk()) break;
    if ((*key + *index + *typ).compare(0, prefix.size(), prefix) != 0) break;
    rows.push_back(st.recNo());
  }
  for (uint32_t n : rows) {
    ZEV_RETURN_IF_ERROR(st.goTo(n));
    ZEV_RETURN_IF_ERROR(st.deleteRecord());
  }
  return rows.empty() ? Status::ok() : st.commit();
}

Status MemberStatisticRun::writeConsultations(const StatisticCounts& counts, int year) {
  ZEV_RETURN_IF_ERROR(deleteRows(year, "125RBRT "));
  ZEV_RETURN_IF_ERROR(deleteRows(year, "126RBRG "));
  WorkArea& st = *t_->stat;
  const std::string jh = std::to_string(year);
  struct Line { const char* typ; const char* caption; };
  for (const Line& line : {Line{"125RBRT ", "Beratungen"}, Line{"126RBRG ", "Beratungsgrund"}}) {
    bool captioned = false;
    for (const auto& [key, v] : counts.rows()) {
      if (key.first != line.typ) continue;
      ZEV_RETURN_IF_ERROR(st.appendBlank(true));
      ZEV_RETURN_IF_ERROR(st.putText("JH", jh));
      ZEV_RETURN_IF_ERROR(st.putText("PLZINDEX", plzIndex()));
      ZEV_RETURN_IF_ERROR(st.putText("TYP", line.typ));
      ZEV_RETURN_IF_ERROR(st.putText("BCLASS", key.second));
      for (int c = 1; c <= 14; ++c)
        ZEV_RETURN_IF_ERROR(st.putDecimal(column(c), Decimal(v[static_cast<size_t>(c - 1)], 0)));
      ZEV_RETURN_IF_ERROR(st.putText("ZEILENTXT", captioned ? std::string(20, ' ') : std::string(line.caption)));
      captioned = true;
      ZEV_RETURN_IF_ERROR(st.flush());
    }
  }
  return st.commit();
}

Status MemberStatisticRun::writeRows(const StatisticCounts& counts, const StatisticPeriod& p, bool countRsv) {
  WorkArea& st = *t_->stat;
  const std::string jh = std::to_string(p.year);
  const std::string index = plzIndex();
  std::set<std::string> classes;
  for (const auto& [key, values] : counts.rows()) classes.insert(key.second);
  for (const StatisticLine& line : o_.premiumClasses ? premiumLines() : statisticLines()) {
    if (std::string_view(line.typ) == "040RTS  " && !countRsv) continue;
    bool captioned = false;
    for (const std::string& k : classes) {
      auto it = counts.rows().find({line.typ, k});
      StatisticCounts::Values v{};
      if (it != counts.rows().end()) v = it->second;
      bool empty = true;
      for (size_t i = 0; i < 12; ++i) empty = empty && v[i] == 0;
      empty = empty && v[13] == 0;
      const std::string key = jh + index + line.typ + padRight(k, 5);
      auto found = st.seek(xbase::SeekKey::ofText(utf8ToCp850(key)));
      ZEV_RETURN_IF_ERROR(found.status());
      if (!*found) {
        if (!line.stock && empty) continue;  // movements without any count are not written
        ZEV_RETURN_IF_ERROR(st.appendBlank(true));
        ZEV_RETURN_IF_ERROR(st.putText("JH", jh));
        ZEV_RETURN_IF_ERROR(st.putText("PLZINDEX", index));
        ZEV_RETURN_IF_ERROR(st.putText("TYP", line.typ));
        ZEV_RETURN_IF_ERROR(st.putText("BCLASS", k));
      }
      if (line.stock) {
        const int c = p.yearStart ? 14 : p.month;
        ZEV_RETURN_IF_ERROR(st.putDecimal(column(c), Decimal(v[static_cast<size_t>(c - 1)], 0)));
      } else {
        for (int c = 1; c <= 14; ++c) ZEV_RETURN_IF_ERROR(st.putDecimal(column(c), Decimal(v[static_cast<size_t>(c - 1)], 0)));
      }
      std::string caption = line.caption;
      if (caption == "Kündigungen " || caption == "Austritte ")
        caption += std::to_string(
            std::string_view(line.typ) == "071KUENJ" || std::string_view(line.typ) == "081AUS1 " ||
                    std::string_view(line.typ) == "031AUS1 "
                ? p.year + 1
                : p.year);
      ZEV_RETURN_IF_ERROR(st.putText("ZEILENTXT", captioned ? std::string(20, ' ') : caption));
      captioned = true;
      ZEV_RETURN_IF_ERROR(st.flush());
    }
  }
  return st.commit();
}

Status MemberStatisticRun::readMembersByMonth(const StatisticPeriod& p, StatisticResult& r) {
  WorkArea& st = *t_->stat;
  const std::string prefix = std::to_string(p.year) + plzIndex() + "010M    ";
  for (const auto& [key, values] : r.counts.rows()) {
    if (key.first != "010M    ") continue;
    auto found = st.seek(xbase::SeekKey::ofText(utf8ToCp850(prefix + padRight(key.second, 5))));
    ZEV_RETURN_IF_ERROR(found.status());
    if (!*found) continue;
    for (int c = 1; c <= 12; ++c) {
      auto v = st.getDecimal(column(c));
      if (v.isOk()) r.membersByMonth[static_cast<size_t>(c - 1)] += v->rescaled(0).units();
    }
  }
  return Status::ok();
}

}  // namespace zev::lists
