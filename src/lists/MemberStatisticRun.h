// One run of "Start" in the dialog "Statistik Mitglieder" (STATISTIK,
// DIALOG_65) for a month or for the start of the year: counts the members
// (StatisticCounts) and writes the rows of STATISTK for the year, the
// association and mandant ("<Vnr><Mdt>00N") and each dues class. Stock
// lines get only the column of the run, so the figures of earlier months
// stay as they were; movement lines get all twelve months, their sum and the
// year-start column. STATISTK stays locked for the run; a cancelled run
// writes nothing.
//
//   StatisticOptions o;  o.year = 2026;  o.month = 3;
//   MemberStatisticRun run(place, o);
//   StatisticResult r = run.start();
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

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

  // The association part of PLZINDEX: association number + mandant + "00N".
  std::string plzIndex() const;

 private:
  struct Tables;
  Ui& ui();
  Status openTables();
  void closeTables();
  Status writeRows(const StatisticCounts& counts, const StatisticPeriod& p, bool countRsv);
  Status readMembersByMonth(const StatisticPeriod& p, StatisticResult& r);

  ListRunPlace& place_;
  StatisticOptions o_;
  std::unique_ptr<Tables> t_;
  ListCondition cond_;
  std::function<bool(int64_t, int64_t)> progress_;
};

}  // namespace zev::lists
