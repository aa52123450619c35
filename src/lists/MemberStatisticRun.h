// One run of "Start" in the dialog "Statistik Mitglieder" (STATISTIK,
// DIALOG_65) for a month or for the start of the year: counts the members
// (StatisticCounts) and writes the rows of STATISTK for the year, the
// association and mandant ("<Vnr><Mdt>00N") and each dues class. Stock
// lines get only the column of the run, so the figures of earlier months
// stay as they were; movement lines get all twelve months, their sum and the
// year-start column. STATISTK stays locked for the run; a cancelled run
// writes nothing. The rebuild of a year counts the year start and every
// month up to the last one first and replaces the year's rows only when all
// of them were counted, so a run that breaks off loses nothing. Monthly runs
// also count the consultations of the year by advice place and reason.
//
//   StatisticOptions o;  o.year = 2026;  o.month = 3;
//   MemberStatisticRun run(place, o);
//   StatisticResult r = run.start();
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Date.h"
#include "lists/MemberListRun.h"
#include "lists/StatisticCounts.h"

namespace zev::lists {

struct StatisticOptions {
  std::string mandant;     // header 112
  bool yearStart = false;  // 1011 "Statistik für Jahresanfang" (1012 "Statistik für Monat" otherwise)
  Date reference;          // 1025
  int year = 0;            // 1022
  int month = 0;           // 1024
  bool premiumClasses = false;  // 1115 "nach Prämienklassen"
  bool allMembers = true;  // 2032 "Alle Mitglieder" (2033 with the condition otherwise)
  std::string cCondition;
};

struct StatisticResult {
  enum class End { Done, Cancelled, Stopped };
  End end = End::Stopped;
  int64_t members = 0;  // members counted
  StatisticCounts counts;
  // The members ("010M") of each month of the year as STATISTK holds them
  // after the run, all classes together: earlier months as their runs left them.
  std::array<int64_t, 12> membersByMonth{};
  // The consultations of the year: "125RBRT " by advice place and "126RBRG "
  // by advice reason, the codes as classes.
  StatisticCounts consultations;
  bool ok() const { return end == End::Done; }
};

class MemberStatisticRun {
 public:
  MemberStatisticRun(ListRunPlace& place, StatisticOptions options);
  ~MemberStatisticRun();
  MemberStatisticRun(const MemberStatisticRun&) = delete;
  MemberStatisticRun& operator=(const MemberStatisticRun&) = delete;

  // Progress over the members: called every 50 members; false cancels.
  void setProgress(std::function<bool(int64_t done, int64_t total)> p) { progress_ = std::move(p); }

  StatisticResult start();
  // "Statistik fürs Jahr neu erstellen": the year `o.year` from its start up
  // to `lastMonth` (see monthsToRebuild).
  StatisticResult rebuild(int lastMonth);
  // The months a rebuild runs: up to today's month in the current year, all
  // twelve for a past year, none for a later one.
  static int monthsToRebuild(int year, Date today);

  // The association part of PLZINDEX: association number + mandant + "00N".
  // The premium-class statistic ends in "RSV" instead.
  std::string plzIndex() const { return plzIndexOf(place_.facts.cVnr, o_.mandant, o_.premiumClasses); }
  static std::string plzIndexOf(const std::string& association, const std::string& mandant, bool premium = false);

 private:
  struct Tables;
  Ui& ui();
  enum class Pass { Done, Cancelled, Failed };
  Status openTables();
  void closeTables();
  // Opens and locks the tables, reads the classes and the condition; false
  // after telling the person why not.
  bool prepare(StatisticResult& r);
  // One pass over the members for the period, adding to `counts`.
  Pass countMembers(const StatisticPeriod& p, StatisticCounts& counts, int64_t& members, int64_t done,
                    int64_t total);
  Status countConsultations(int year, StatisticCounts& out, bool& offered);
  // The premium-class statistic's expected income ("050ESOLL") of every class
  // counted: members × (dues of the class + premium of the premium class).
  void addExpectedIncome(StatisticCounts& counts, const StatisticPeriod& p) const;
  Status writeRows(const StatisticCounts& counts, const StatisticPeriod& p, bool countRsv);
  Status writeConsultations(const StatisticCounts& counts, int year);
  // Deletes the rows of the year and of this association and mandant whose
  // TYP starts with `typPrefix` ("" = all of them).
  Status deleteRows(int year, const std::string& typPrefix);
  Status readMembersByMonth(const StatisticPeriod& p, StatisticResult& r);

  ListRunPlace& place_;
  StatisticOptions o_;
  std::unique_ptr<Tables> t_;
  ListCondition cond_;
  std::function<bool(int64_t, int64_t)> progress_;
  std::set<std::string> classes_;       // the dues classes of the run
  std::set<std::string> skipped_;       // members of an unknown class the person let pass
  bool countRsv_ = false;
  struct Amount {
    char art;
    std::string klasse;
    Date from;
    int64_t cents;
  };
  std::vector<Amount> amounts_;  // the "B" and "R" rows of the dues table
};

}  // namespace zev::lists
