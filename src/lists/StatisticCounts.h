// The counting of the member statistic ("Statistik Mitglieder", STATISTIK):
// the dates of a run and what one member adds to which line, month and
// dues class. Stock lines ("010M", "030LS", "040RTS", "050ABO") count the
// members of the month's end; movement lines (entries, notices, exits and
// the exits by years in the association) count per month of their date.
//
//   auto period = StatisticPeriod::ofMonth(2024, 2);   // 01.02.2024 .. 29.02.2024
//   StatisticCounts counts;
//   counts.add(member, *period, true);
//   counts.value("080AUS  ", "A ", 3);                // exits in March, class "A"
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Date.h"

namespace zev::lists {

struct StatisticPeriod {
  int year = 0;
  int month = 0;           // 1..12
  bool yearStart = false;  // the run for the start of the year (WERT14)
  Date reference;          // the year-start run's reference date
  Date F, E, S, Z, N, S1;  // month's first and last day, year start and end, next year's end and start

  // "Jahresangabe fehlt !" or "Monatsangabe falsch !" when the input is wrong.
  static std::optional<StatisticPeriod> ofMonth(int year, int month, std::string* problem = nullptr);
  static std::optional<StatisticPeriod> startOfYear(Date reference, std::string* problem = nullptr);
};

// What the statistic reads of one member.
struct StatisticMember {
  std::string klasse;   // the dues class, 2 characters ("A ")
  Date aufndat, kuedat, endem;
  int anzetk = 0;       // newspaper copies
  bool hasRsv = false;  // a legal-protection record
  Date eintr, ender;
  bool hasBank = false; // a MITGBANK record
  Date lsdatum;
  std::string zahlryms;
  std::string pkl;       // the premium class of the legal-protection record
  bool rechts = false;   // the member's flag RECHTS
};

struct StatisticLine {
  const char* typ;      // 8 characters
  const char* caption;  // "Kündigungen " and "Austritte " get the year added
  bool stock;
};
// The lines in their order of printing.
const std::vector<StatisticLine>& statisticLines();
// The lines of the premium-class statistic ("nach Prämienklassen").
const std::vector<StatisticLine>& premiumLines();

class StatisticCounts {
 public:
  using Values = std::array<int64_t, 14>;  // WERT01..WERT12, WERT13, WERT14

  // countRsv: the insurance line is kept (RECHTSCH has records).
  void add(const StatisticMember& m, const StatisticPeriod& p, bool countRsv);
  // The premium-class statistic: the member under `klasse` (dues class,
  // followed by the premium class when he is insured) on the lines of
  // premiumLines(); the expected income is added by the run.
  void addPremium(const StatisticMember& m, const StatisticPeriod& p, const std::string& klasse);
  // Sets one value (the expected income of a class).
  void set(const char* typ, const std::string& klasse, int column, int64_t value) {
    rows_[{typ, klasse}][static_cast<size_t>(column - 1)] = value;
  }
  // One consultation of the month on line `typ` ("125RBRT ", "126RBRG ")
  // under its advice place or reason.
  void addConsultation(const char* typ, const std::string& code, int month) { bump(typ, code, month); }
  // Makes sure the class has its rows (every class of the dues table).
  void addClass(const std::string& klasse) { classes_.insert({klasse, 0}); }
  // The classes added and counted, in order.
  std::vector<std::string> classes() const;

  // column 1..12 the months, 13 the year's sum, 14 the year start.
  int64_t value(const std::string& typ, const std::string& klasse, int column) const;
  const std::map<std::pair<std::string, std::string>, Values>& rows() const { return rows_; }

 private:
  void bump(const char* typ, const std::string& klasse, int column);
  std::map<std::pair<std::string, std::string>, Values> rows_;  // (TYP, BCLASS)
  std::map<std::string, int> classes_;
};

}  // namespace zev::lists
