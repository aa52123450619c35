#include "lists/MemberStatisticRun.h"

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
  data::SharedTable::Ptr mitglied, rechtsch, mitgbank, beitrag, statistk;
  WorkArea *m = nullptr, *rs = nullptr, *bank = nullptr, *dues = nullptr, *stat = nullptr;
  std::vector<data::KeptPosition> saved;
  bool locked = false;
};

MemberStatisticRun::MemberStatisticRun(ListRunPlace& place, StatisticOptions options)
    : place_(place), o_(std::move(options)) {}

MemberStatisticRun::~MemberStatisticRun() { closeTables(); }

Ui& MemberStatisticRun::ui() { return place_.session.ui(); }

std::string MemberStatisticRun::plzIndex() const {
  return padRight(place_.facts.cVnr, 2).substr(0, 2) + padRight(o_.mandant, 1).substr(0, 1) + "00N";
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
  return Status::ok();
}

void MemberStatisticRun::closeTables() {
  if (!t_) return;
  cond_ = {};
  if (t_->locked && t_->stat) (void)t_->stat->unlockAll();
  t_->saved.clear();
  for (auto* p : {&t_->mitglied, &t_->rechtsch, &t_->mitgbank, &t_->beitrag, &t_->statistk})
    if (*p) (*p)->release();
  t_.reset();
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
  if (Status s = openTables(); !s.isOk()) {
    ui().error("Fehler", s.message());
    closeTables();
    return r;
  }
  if (!t_->stat->lockFile().isOk()) {
    closeTables();
    ui().info("Hinweis", "Kann STATISTK.dbf nicht sperren !!!");
    return r;
  }
  t_->locked = true;
  const data::AssociationVariant variant = place_.facts.variant();
  // The dues classes of the dues table ("B" rows) and the blank class.
  std::set<std::string> classes{kNoClass};
  for (Status s = t_->dues->goTop(); s.isOk() && !t_->dues->eof(); s = t_->dues->skip()) {
    if (textOf(t_->dues, "ART") != "B") continue;
    std::string k = padRight(textOf(t_->dues, "KLASSE"), 2);
    if (k == "Z " && variant.leavesClassZOutOfStatistic()) continue;
    classes.insert(k);
  }
  for (const auto& k : classes) r.counts.addClass(k);
  const bool countRsv = t_->rs->recCount() > 0;
  WorkArea& m = *t_->m;
  if (!o_.allMembers && !trim(o_.cCondition).empty()) {
    ListAreas areas;
    areas.walked = &m;
    areas.mitglied = &m;
    areas.rechtsch = t_->rs;
    areas.mitgbank = t_->bank;
    auto c = MemberListRun::expressionCondition(o_.cCondition, areas, place_.session);
    if (!c) {
      closeTables();
      ui().messageBox({"Fehler", "Fehlerhafte Selektion, bitte Schreibweise überprüfen!\r\n" + c.status().message(),
                       Buttons::Ok, MessageIcon::Exclamation, 0});
      return r;
    }
    cond_ = std::move(*c);
  }
  const int64_t total = m.recCount();
  int64_t done = 0;
  Status s = Status::ok();
  for (s = m.goTop(); s.isOk() && !m.eof(); s = m.skip()) {
    if (++done % kProgressStep == 0) {
      if (place_.idle) place_.idle();
      if (progress_ && !progress_(done, total)) {
        closeTables();
        r.end = StatisticResult::End::Cancelled;
        ui().info("Hinweis", "Statistik abgebrochen");
        return r;
      }
    }
    const std::string nr = textOf(&m, "MITGNR");
    if (place_.facts.cMDT.size() > 1 && common::mandantOf(nr, place_.facts.cMDT) != o_.mandant) continue;
    if (variant.leavesOutOfStatistic(nr)) continue;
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
    if (!classes.count(sm.klasse)) {
      if (trim(sm.klasse) == "X") {
        classes.insert(sm.klasse);
        r.counts.addClass(sm.klasse);
      } else {
        Answer a = ui().messageBox({"Hinweis", "Unbekannte Beitragsklasse " + sm.klasse + ", Mitgl.Nr.: " + nr,
                                        Buttons::OkCancel, MessageIcon::Exclamation, 0});
        if (a == Answer::Ok) continue;
        closeTables();
        r.end = StatisticResult::End::Cancelled;
        return r;
      }
    }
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
    r.counts.add(sm, *period, countRsv);
    ++r.members;
  }
  if (s.isOk()) s = writeRows(r.counts, *period, countRsv);
  if (s.isOk()) s = readMembersByMonth(*period, r);
  closeTables();
  if (!s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  r.end = StatisticResult::End::Done;
  return r;
}

Status MemberStatisticRun::writeRows(const StatisticCounts& counts, const StatisticPeriod& p, bool countRsv) {
  WorkArea& st = *t_->stat;
  const std::string jh = std::to_string(p.year);
  const std::string index = plzIndex();
  std::set<std::string> classes;
  for (const auto& [key, values] : counts.rows()) classes.insert(key.second);
  for (const StatisticLine& line : statisticLines()) {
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
            std::string_view(line.typ) == "071KUENJ" || std::string_view(line.typ) == "081AUS1 " ? p.year + 1 : p.year);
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
