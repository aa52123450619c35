// The delete cascade of a member (DELETEALLRELATIONS): every record with the
// member's number in every member-keyed table (MemberKeyedTables) is
// deleted, and with it, when asked, the member record itself, all or
// nothing:
//
//   1. every record of the member is found (each table in its main order)
//      and locked, without waiting;
//   2. when any of them is held by another workstation, every lock taken is
//      given back, nothing is deleted and the person is told which table:
//      "<TABLE>-Datensatz bereits gesperrt. " CR LF
//      "Mitglied <number> wurde nicht gelöscht." (the outcome's message,
//      which the caller shows with the title "Hinweis");
//   3. otherwise the records are marked deleted table by table in the
//      cascade's sequence, committed and unlocked;
//   4. the locks cover only the records that existed: a record another
//      workstation adds for the member meanwhile is caught by searching
//      every table again, and deleted, until a round finds nothing (at
//      most kRescanRounds rounds). The member record, still locked, goes
//      last. A record added meanwhile that is held there (or records that
//      keep coming) keep the member record: the person is told to delete
//      again later (lateText), the tables are listed in lateTables.
//
// Notes on the member (MITGVERW) outlive the member; the landlord register
// VERMIETR is never touched. Deletion is logical: the reorganisation removes
// the records physically. Attached files stay unless lDeleteFiles is set.
//
//   MemberDeletion del(tables, MemberKeyedTables::fromCatalogue(app.AINDEXALL));
//   auto r = del.deleteAllRecordsOf("1000042", {});
//   if (r && !r->deleted && !r->message.empty()) show(r->message);
//
// The orders and record positions of the tables are restored; a table that
// stood on a deleted record moves to the next record (the last one when it
// stood at the end).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "members/MemberKeyedTables.h"
#include "members/MemberTables.h"

namespace zev::members {

struct DeletionOptions {
  bool includeMember = true;   // the MITGLIED record goes in the same step
  bool lKeep = false;          // keep the insurance record RECHTSCH (number change); the
                               // advice files' values are handed back
  bool lDeleteFiles = false;   // delete the attached files of the ANLAGE rows
  std::string cAnlagePfad;     // global attachment folder for rows without BASISDIR
};

// Values of an advice file handed back with lKeep.
struct AdviceFileValues {
  std::string adrstrw, aktenz, mvablage;
  Date ablagedat;
};

struct DeletionOutcome {
  bool deleted = false;           // everything was deleted
  bool memberFound = false;       // the MITGLIED record existed (includeMember)
  std::map<std::string, int> found;  // records found per table
  int locked = 0;                 // records this run locked (not held by this workstation before)
  std::string lockedTable;        // the table whose record was held elsewhere
  std::string message;            // what the caller tells the person, "" when nothing
  std::map<std::string, int> perTable;  // records deleted per table
  std::vector<AdviceFileValues> adviceFiles;
  std::vector<std::string> filesNotDeleted;  // attached files that could not be removed
  std::vector<std::string> lateTables;  // tables with records added meanwhile that stayed (member kept)
};

class MemberDeletion {
 public:
  MemberDeletion(MemberTables& tables, std::vector<MemberKeyedTable> keyed)
      : tables_(tables), keyed_(std::move(keyed)) {}

  // Deletes the member's records (see above). An empty member number is
  // refused (InvalidArgument) before anything is read. Errors of the table
  // engine come back as errors; the locks taken are given back first.
  Result<DeletionOutcome> deleteAllRecordsOf(std::string_view cMitgnr, const DeletionOptions& options);

  // The text told when a record of `table` is held elsewhere.
  static std::string lockedText(std::string_view table, std::string_view cMitgnr);
  // The text told when records added during the deletion stayed.
  static std::string lateText(const std::vector<std::string>& tables, std::string_view cMitgnr);

  // Searches after the deletion for records added meanwhile.
  static constexpr int kRescanRounds = 3;
  // Told after each table is done (its records deleted and unlocked).
  std::function<void(std::string_view table)> onTableDone;

 private:
  MemberTables& tables_;
  std::vector<MemberKeyedTable> keyed_;
};

}  // namespace zev::members
