// The history entries one run of an output dialog collects (letters,
// lists, dispatch, e-mail, imports): one per member, all of one event kind
// and remark, written with WRITEHISTORY together after the run.
//
//   HistoryEntries h("0007", "Mitgliederliste");   // the dialog's id and remark
//   h.add("1000001", "", printDate, Money());      // one per member processed
//   h.write(*historie, facts, platform.now());     // after the run
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/Date.h"
#include "base/Money.h"
#include "common/AppFacts.h"
#include "data/DataSession.h"
#include "data/SharedTable.h"

namespace zev::common {

class HistoryEntries {
 public:
  struct Entry {
    std::string mitgnr;
    std::string baustein;
    Date ereignis;
    Money wert;
  };

  HistoryEntries(std::string cId, std::string cBemerkung) : id_(std::move(cId)), remark_(std::move(cBemerkung)) {}

  // A member already collected keeps its first entry.
  void add(std::string_view cMitgnr, std::string_view cBaustein, Date dEreignis, Money nWert);
  const std::vector<Entry>& entries() const { return entries_; }
  const std::string& id() const { return id_; }

  // Writes every entry; stops at the first failure (reported by the table).
  // The number of entries written.
  size_t write(data::SharedTable& historie, const AppFacts& facts, DateTime now) const;
  // The same on HISTORIE of the data folder, opened for the writing and
  // released after it; 0 when it cannot be opened (the table told the clerk).
  size_t writeTo(data::DataSession& session, const std::filesystem::path& dataDir, const AppFacts& facts) const;

  // Whether a dialog's history option asks for entries: the box is ticked
  // and the event kind is in HPROFILE of the data folder and not switched
  // off. Otherwise nothing is written and nothing is said.
  static bool wanted(data::DataSession& session, const std::filesystem::path& dataDir, bool ticked,
                     std::string_view cId);

 private:
  std::string id_, remark_;
  std::vector<Entry> entries_;
  std::unordered_set<std::string> members_;
};

}  // namespace zev::common
