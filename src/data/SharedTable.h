// Class QD_NETTABLE, the shared-table handle: every table of the program is opened through it. It
// normalises the opening name, derives a unique alias, reuses a table this
// workstation has open already (counting the openings), opens it shared or
// exclusively in a work area of its own, attaches single-index files after
// checking them, and reports failures in fixed words: logged, and with
// lShowErrorBox shown to the person before the program ends.
//
//   auto t = SharedTable::open(session, app.cMITGLIED);
//   if (!t->lOK) return;
//   t->area()->...;            // the work area
//   if (t->lockCurrent("Mitglieds")) { ...; t->unlock(); }
//   t->release();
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

class SharedTable {
 public:
  using Ptr = std::shared_ptr<SharedTable>;
  static constexpr size_t kMaxIndexFiles = 15;

  // The usual form: a table name (file-share mode: with its folder).
  static Ptr open(DataSession& session, const std::string& cName, bool lShared = true, bool lNewArea = true,
                 bool lReadOnly = false, std::vector<std::string> aIndex = {}, std::string cDriver = {},
                 std::source_location caller = std::source_location::current());
  static Ptr open(DataSession& session, const char* cName, bool lShared = true, bool lNewArea = true,
                 bool lReadOnly = false, std::vector<std::string> aIndex = {}, std::string cDriver = {},
                 std::source_location caller = std::source_location::current());
  // With lShowErrorBox first.
  static Ptr open(DataSession& session, bool lShowErrorBox, const std::string& cName, bool lShared = true,
                 bool lNewArea = true, bool lReadOnly = false, std::vector<std::string> aIndex = {},
                 std::string cDriver = {}, std::source_location caller = std::source_location::current());
  // A prepared request, or the loose argument list (NetTableRequest::fromArgs).
  static Ptr open(DataSession& session, const NetTableRequest& request,
                 std::source_location caller = std::source_location::current());
  static Ptr open(DataSession& session, const std::vector<NetTableRequest::Arg>& args,
                 std::source_location caller = std::source_location::current());

  ~SharedTable();
  SharedTable(const SharedTable&) = delete;
  SharedTable& operator=(const SharedTable&) = delete;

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
  const std::string& openedName() const { return cName; }

  // Releases this opening: the count goes down by one (lForce: to 0; with
  // lKeepOne not below 1). At 0 the area is committed, unlocked and closed
  // and Area becomes 0; above 0 it is only committed and unlocked.
  void release(bool lForce = false, bool lKeepOne = false);

  // Checks a single-index file before it is attached: readIndex checks the
  // header, testIndex also that the key fits the table. On failure the
  // reason is logged, shown (lShowErrorBox) and the program ends.
  bool readIndex(const std::string& cIndexFile);
  bool testIndex(const std::string& cIndexFile);
  // The key expression found by the last readIndex.
  const std::string& indexKey() const { return indexKey_; }

  // The record conventions. A failed lock is reported once, without
  // waiting, as a notice cPrefix + "-Datensatz bereits gesperrt. "; the
  // record stays unchanged.
  bool lockCurrent(const std::string& cPrefix);
  // Lock, write the fields through `write`, commit, unlock. A write that
  // fails is taken back and reported; false then.
  bool changeCurrent(const std::string& cPrefix, const std::function<Status(xbase::WorkArea&)>& write);
  // Appends a blank record (it stays locked and current); a failure gives
  // the notice "Kann Datensatz nicht an <TABLE>.DBF anhängen.".
  bool appendBlank();
  // Append, write, commit, unlock.
  bool appendRecord(const std::function<Status(xbase::WorkArea&)>& write);
  // Lock, mark deleted, commit, unlock.
  bool deleteCurrent(const std::string& cPrefix);
  Status unlock();
  Status commit();
  // Selects an order by tag name ("" = natural order).
  Status setOrder(const std::string& tag);

  // "\r\n   Aufgerufen von: " + the place that opened the table.
  std::string callerText() const;
  // The table's file name for messages ("MITGLIED.DBF").
  std::string fileName() const;

  // Used by the session when it closes every table.
  void detach();

 private:
  explicit SharedTable(DataSession& session) : session_(&session) {}
  // "Kann Datensatz nicht an <file> anhängen." with the reason.
  std::string appendFailedText(const Status& s) const;
  static Ptr openNew(DataSession& session, const NetTableRequest& request, std::source_location caller);
  // One opening attempt of a table that is not open here yet.
  Status tryOpen(const NetTableRequest& request);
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
