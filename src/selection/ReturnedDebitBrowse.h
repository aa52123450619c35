// The returned direct debits a dialog picks its members by ("Mitglieder lt.
// Rück-LS"): a browse of NONZAHL with the member number, the account
// holder, the state of the member's direct debit and the fee; Space or a
// Ctrl-click marks an entry, a member number typed shows his entry, "Alle
// wählen" marks every entry whose member's direct debit stands at "R".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/SharedTable.h"
#include "framework/Dialog.h"

namespace zev::data {
class AppData;
}

namespace zev::selection {

class ReturnedDebitBrowse {
 public:
  struct Ids {
    int browse = 0;  // the NONZAHL browse
    int entry = 0;   // a member number to show
  };

  ReturnedDebitBrowse(fw::Dialog& dialog, data::AppData& data, Ids ids);
  ~ReturnedDebitBrowse();
  ReturnedDebitBrowse(const ReturnedDebitBrowse&) = delete;
  ReturnedDebitBrowse& operator=(const ReturnedDebitBrowse&) = delete;

  // In onInitDialog; `layout` names the stored column layout.
  void makeBrowse(const std::string& layout);
  // Only the entries of the mandant ("" all).
  void scope(const std::string& mandant);
  // Shows the entry of the member typed into the entry field.
  void seekTyped(const std::string& mandant);
  // "Alle wählen": the entries (of the mandant) whose member's KZLS is "R".
  // "Mehr als 4000 Datensätze !" when the table holds more than 4000 rows
  // (nothing is marked), "Keine Mitglieder mit Rücklastschrift gefunden !"
  // when none is. The number marked.
  size_t selectReturned(const std::string& mandant);
  // "Alle wählen" of the letters: the entries (of the mandant) of the
  // direct-debit slot (LSFACH) of the entry the browse stands on join those
  // marked. The number marked.
  size_t selectSlot(const std::string& mandant);
  void enable(bool on);
  void clear();

  // The NONZAHL records marked, in the order marked.
  const std::vector<int64_t>& records() const { return records_; }
  // Their members, each once, in the order marked.
  std::vector<std::string> memberNumbers() const;

 private:
  // The KZLS of the member's bank row ("" without one).
  std::string debitState(const std::string& memberNumber) const;

  fw::Dialog& dialog_;
  data::AppData& data_;
  Ids ids_;
  data::SharedTable::Ptr nonzahl_;
  std::vector<int64_t> records_;
};

}  // namespace zev::selection
