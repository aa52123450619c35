#include "lists/StatisticCounts.h"

#include <string_view>

namespace zev::lists {
namespace {

bool inYear(Date d, int year) { return !d.isEmpty() && d.year() == year; }
bool after(Date d, Date limit) { return !d.isEmpty() && d > limit; }
bool notBefore(Date d, Date limit) { return d.isEmpty() || !(d < limit); }  // empty counts as open

}  // namespace

std::optional<StatisticPeriod> StatisticPeriod::ofMonth(int year, int month, std::string* problem) {
  if (year < 1900 || year > 2999) {
    if (problem) *problem = "Jahresangabe fehlt !";
    return std::nullopt;
  }
  if (month < 1 || month > 12) {
    if (problem) *problem = "Monatsangabe falsch !";
    return std::nullopt;
  }
  StatisticPeriod p;
  p.year = year;
  p.month = month;
  p.F = Date::fromYmd(year, month, 1);
  p.E = p.F.endOfMonth();  // the Gregorian calendar: 28.02.2100, 29.02.2000
  p.S = Date::fromYmd(year, 1, 1);
  p.Z = Date::fromYmd(year, 12, 31);
  p.N = Date::fromYmd(year + 1, 12, 31);
  p.S1 = Date::fromYmd(year + 1, 1, 1);
  return p;
}

std::optional<StatisticPeriod> StatisticPeriod::startOfYear(Date reference, std::string* problem) {
  if (reference.isEmpty()) {
    if (problem) *problem = "Jahresangabe fehlt !";
    return std::nullopt;
  }
  auto p = ofMonth(reference.year(), reference.month(), problem);
  if (!p) return p;
  p->yearStart = true;
  p->reference = reference;
  p->E = reference;
  return p;
}

const std::vector<StatisticLine>& statisticLines() {
  static const std::vector<StatisticLine> lines = {
      {"010M    ", "Mitglieder", true},          {"020NEU  ", "Neuaufnahmen", false},
      {"030LS   ", "LS-Teilnehmer", true},       {"040RTS  ", "RS-Mitglieder", true},
      {"050ABO  ", "Abonnenten", true},          {"070KUEND", "Kündigungen ", false},
      {"071KUENJ", "Kündigungen ", false},       {"080AUS  ", "Austritte ", false},
      {"081AUS1 ", "Austritte ", false},         {"090DAU1 ", "<= 3 Jahre im Verein", false},
      {"100DAU2 ", "> 3 Jahre <= 5 ", false},    {"110DAU3 ", "> 5 Jahre <= 10", false},
      {"120DAU4 ", "> 10 Jahre im Verein", false}};
  return lines;
}

const std::vector<StatisticLine>& premiumLines() {
  static const std::vector<StatisticLine> lines = {{"010M    ", "Mitglieder", true},
                                                   {"020NEU  ", "Neuaufnahmen", false},
                                                   {"030AUS  ", "Austritte ", false},
                                                   {"031AUS1 ", "Austritte ", false},
                                                   {"050ESOLL", "Soll-Einnahmen", true}};
  return lines;
}

void StatisticCounts::addPremium(const StatisticMember& m, const StatisticPeriod& p, const std::string& k) {
  const int Y = p.year;
  if (!p.yearStart) {
    if (inYear(m.aufndat, Y)) bump("020NEU  ", k, m.aufndat.month());
    if (inYear(m.endem, Y)) bump("030AUS  ", k, m.endem.month());
    else if (after(m.endem, p.Z) && !(m.endem > p.N)) bump("031AUS1 ", k, m.endem.month());
  } else if (m.aufndat == p.S) {
    bump("020NEU  ", k, 1);
  }
  if (m.aufndat == p.S) rows_[{"020NEU  ", k}][13] += 1;
  if (m.endem == p.S) rows_[{"030AUS  ", k}][13] += 1;
  if (m.endem == p.S1) rows_[{"031AUS1 ", k}][13] += 1;
  if (notBefore(m.endem, p.F) && !(m.aufndat > p.E)) bump("010M    ", k, p.yearStart ? 14 : p.month);
}

void StatisticCounts::bump(const char* typ, const std::string& klasse, int column) {
  Values& v = rows_[{typ, klasse}];
  v[static_cast<size_t>(column - 1)] += 1;
  // The year's sum of a movement line; stock lines carry none.
  bool stock = false;
  for (const auto& l : statisticLines())
    if (std::string_view(l.typ) == typ) stock = l.stock;
  if (column <= 12 && !stock) v[12] += 1;
}

std::vector<std::string> StatisticCounts::classes() const {
  std::map<std::string, int> all = classes_;
  for (const auto& [key, values] : rows_) all.insert({key.second, 0});
  std::vector<std::string> out;
  for (const auto& [k, unused] : all) out.push_back(k);
  return out;
}

int64_t StatisticCounts::value(const std::string& typ, const std::string& klasse, int column) const {
  auto it = rows_.find({typ, klasse});
  return it == rows_.end() ? 0 : it->second[static_cast<size_t>(column - 1)];
}

void StatisticCounts::add(const StatisticMember& m, const StatisticPeriod& p, bool countRsv) {
  const std::string& k = m.klasse;
  const int Y = p.year;
  if (!p.yearStart) {
    if (inYear(m.aufndat, Y)) bump("020NEU  ", k, m.aufndat.month());
    if (inYear(m.kuedat, Y)) bump("070KUEND", k, m.kuedat.month());
    else if (after(m.kuedat, p.Z) && !(m.kuedat > p.N)) bump("071KUENJ", k, m.kuedat.month());
    if (inYear(m.endem, Y)) {
      bump("080AUS  ", k, m.endem.month());
      const int years = m.endem.year() - (m.aufndat.isEmpty() ? m.endem.year() : m.aufndat.year()) + 1;
      const char* line = years <= 3 ? "090DAU1 " : years <= 5 ? "100DAU2 " : years <= 10 ? "110DAU3 " : "120DAU4 ";
      bump(line, k, m.endem.month());
    } else if (after(m.endem, p.Z) && !(m.endem > p.N)) {
      bump("081AUS1 ", k, m.endem.month());
    }
  }
  const int stockColumn = p.yearStart ? 14 : p.month;
  if (p.yearStart) {
    if (m.aufndat == p.S) bump("020NEU  ", k, 1);
    if (countRsv && m.hasRsv && !(m.eintr > p.reference) && (m.ender.isEmpty() || m.ender > p.F))
      bump("040RTS  ", k, 14);
    if (m.hasBank && !m.lsdatum.isEmpty() && !(m.lsdatum > p.reference) && m.zahlryms > "0" &&
        !(m.aufndat > p.S) && (m.endem.isEmpty() || m.endem > p.S))
      bump("030LS   ", k, 14);
  } else {
    if (countRsv && notBefore(m.endem, p.F) && m.hasRsv && !(m.eintr > p.E) && notBefore(m.ender, p.F))
      bump("040RTS  ", k, stockColumn);
    if (m.hasBank && !m.lsdatum.isEmpty() && !(m.lsdatum > p.E) && m.zahlryms > "0" && !(m.aufndat > p.E) &&
        notBefore(m.endem, p.F))
      bump("030LS   ", k, stockColumn);
  }
  // Both runs: the year-start column of the movements, and the stock.
  auto startColumn = [&](const char* typ) { rows_[{typ, k}][13] += 1; };
  if (m.aufndat == p.S) startColumn("020NEU  ");
  if (m.kuedat == p.S) startColumn("070KUEND");
  if (m.endem == p.S) startColumn("080AUS  ");
  if (m.endem == p.S1) startColumn("081AUS1 ");
  if (notBefore(m.endem, p.F) && !(m.aufndat > p.E)) {
    bump("010M    ", k, stockColumn);
    if (m.anzetk > 0) bump("050ABO  ", k, stockColumn);
  }
}

}  // namespace zev::lists
