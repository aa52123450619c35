// The table object: every table of the program is opened through it. It
// normalises the opening name, derives a unique alias, reuses a table this
// workstation has open already (counting the openings), opens it shared or
// exclusively in a work area of its own, attaches single-index files after
// checking them, and reports failures in fixed words: logged, and with
// lShowErrorBox shown to the person before the program ends.
//
//   auto t = QD_NETTABLE::New(session, app.cMITGLIED);
//   if (!t->lOK) return;
//   t->area()->...;            // the work area
//   if (t->LockCurrent("Mitglieds")) { ...; t->Unlock(); }
//   t->Axit();
//
// The registry of open tables lives in the DataSession; New returns the
// registered object when the table is open already.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "base/Status.h"
#include "data/DataSession.h"
#include "data/NetTableRequest.h"
#include "xbase/WorkArea.h"

namespace zev::data {

class QD_NETTABLE {
 public:
  using Ptr = std::shared_ptr<QD_NETTABLE>;
  static constexpr size_t kMaxIndexFiles = 15;

  // The usual form: a table name (file-share mode: with its folder).
  static Ptr New(DataSession& session, const std::string& cName, bool lShared = true, bool lNewArea = true,
                 bool lReadOnly = false, std::vector<std::string> aIndex = {}, std::string cDriver = {},
                 std::source_location caller = std::source_location::current());
  static Ptr New(DataSession& session, const char* cName, bool lShared = true, bool lNewArea = true,
                 bool lReadOnly = false, std::vector<std::string> aIndex = {}, std::string cDriver = {},
                 std::source_location caller = std::source_location::current());
  // With lShowErrorBox first.
  static Ptr New(DataSession& session, bool lShowErrorBox, const std::string& cName, bool lShared = true,
                 bool lNewArea = true, bool lReadOnly = false, std::vector<std::string> aIndex = {},
                 std::string cDriver = {}, std::source_location caller = std::source_location::current());
  // A prepared request, or the loose argument list (NetTableRequest::fromArgs).
  static Ptr New(DataSession& session, const NetTableRequest& request,
                 std::source_location caller = std::source_location::current());
  static Ptr New(DataSession& session, const std::vector<NetTableRequest::Arg>& args,
                 std::source_location caller = std::source_location::current());

  ~QD_NETTABLE();
  QD_NETTABLE(const QD_NETTABLE&) = delete;
  QD_NETTABLE& operator=(const QD_NETTABLE&) = delete;

  // Members as the program knows them.
  std::vector<std::string> aIndex;  // single-index files attached
  bool lOK = false;
  std::string Alias;
  std::string cError;
  int Area = 0;  // 0 after the table was closed
  std::string RDD;
  std::string cxFLEXFILE = "DBFMEMO";
  std::string xRDD;
  std::string cName;  // upper-case file name as opened, ".DBF" added
  bool lShowErrorBox = true;
  bool bError = false;
  bool lShared = true;

  // The work area while the table is open, else nullptr.
  xbase::WorkArea* area() const;
  // The file as it is opened (case as on disk).
  const std::filesystem::path& path() const { return openPath_; }
  const std::string& Dateiname() const { return cName; }

  // Releases this opening: the count goes down by one (lForce: to 0; with
  // lKeepOne not below 1). At 0 the area is committed, unlocked and closed
  // and Area becomes 0; above 0 it is only committed and unlocked.
  void Axit(bool lForce = false, bool lKeepOne = false);

  // Checks a single-index file before it is attached: ReadIndex checks the
  // header, TestIndex also that the key fits the table. On failure the
  // reason is logged, shown (lShowErrorBox) and the program ends.
  bool ReadIndex(const std::string& cIndexFile);
  bool TestIndex(const std::string& cIndexFile);
  // The key expression found by the last ReadIndex.
  const std::string& indexKey() const { return indexKey_; }

  // The record conventions. A failed lock is reported once, without
  // waiting, as a notice cPrefix + "-Datensatz bereits gesperrt. "; the
  // record stays unchanged.
  bool LockCurrent(const std::string& cPrefix);
  // Lock, write the fields through `write`, commit, unlock. A write that
  // fails is taken back and reported; false then.
  bool ChangeCurrent(const std::string& cPrefix, const std::function<Status(xbase::WorkArea&)>& write);
  // Appends a blank record (it stays locked and current); a failure gives
  // the notice "Kann Datensatz nicht an <TABLE>.DBF anhängen.".
  bool AppendBlank();
  // Append, write, commit, unlock.
  bool AppendRecord(const std::function<Status(xbase::WorkArea&)>& write);
  // Lock, mark deleted, commit, unlock.
  bool DeleteCurrent(const std::string& cPrefix);
  Status Unlock();
  Status Commit();
  // Selects an order by tag name ("" = natural order).
  Status SetOrder(const std::string& tag);

  // "\r\n   Aufgerufen von: " + the place that opened the table.
  std::string Aufrufende() const;
  // The table's file name for messages ("MITGLIED.DBF").
  std::string fileName() const;

  // Used by the session when it closes every table.
  void detach();

 private:
  explicit QD_NETTABLE(DataSession& session) : session_(&session) {}
  static Ptr open(DataSession& session, const NetTableRequest& request, std::source_location caller);
  // One opening attempt of a table that is not open here yet.
  Status Init2(const NetTableRequest& request);
  std::string driverFor(const NetTableRequest& request) const;
  std::string terminationNote() const;
  void fail(const std::string& logText, const std::string& shownTitle, const std::string& shownText);
  void indexFailure(const std::string& text);
  Status attachIndexes(const std::vector<std::string>& files);
  void notice(const std::string& text);

  DataSession* session_;
  xbase::WorkArea* area_ = nullptr;
  std::filesystem::path openPath_;
  std::source_location caller_;
  std::string indexKey_;
  std::filesystem::path indexPath_;
};

}  // namespace zev::data
