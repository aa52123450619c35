// A member condition prepared for a run: compiled once (pseudo-fields
// replaced, openAmounts(), openAmountsWithoutDues() and openPremiums() registered), checked
// like "Prüfen" does, and then asked member by member. Before each test the
// related tables (RECHTSCH, MITGBANK, MIPERSON and those the run names)
// are put on the member, so RECHTSCH->OPRM1 or MIPERSON->NAME2 read the
// member's own rows; a member without a row reads blank fields.
//
// A member condition must give a logical value. One that gives a text, a
// number or a date ("NAME", "BTRG") is refused with "Fehlerhafte Selektion,
// bitte Schreibweise überprüfen!": it would never be false and select every
// member for a letter or a debit run.
//
// How a run loops over the selected members:
//
//   auto sel = MemberSelection::prepare(page.condition(), MemberSelectionSetup::fromAppData(data), &ui);
//   if (!sel) return;                         // the clerk was told why
//   Status s = (*sel)->forEachSelected([&](xbase::WorkArea& member) -> Result<bool> {
//     ...                                     // member and related tables stand on the member
//     return true;                            // false stops the run
//   });
//
// or by hand, in any order and range of MITGLIED:
//
//   for (...; !members.eof(); members.skip()) {
//     auto keep = (*sel)->selects();          // positions the related tables, tests
//     if (!keep) return keep.status();
//     if (!*keep) continue;
//     ...
//   }
//
// An empty condition selects every member. The related tables get the order
// keyed by MITGNR for the run; restore() (and the destructor) put their
// orders and records back, so the dialogs that share them see no change.
// Every table named in the setup must stay open while the selection lives.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "base/UserMessage.h"
#include "xbase/expr/Expression.h"
#include "xbase/expr/FunctionRegistry.h"
#include "xbase/RecordSource.h"
#include "xbase/WorkArea.h"

namespace zev::data {
class AppData;
}

namespace zev::selection {

class SelectionSums;

// A table put on each member by its member number.
struct RelatedTable {
  xbase::WorkArea* area = nullptr;
  std::string tag;  // an order keyed by MITGNR; "" = the table's first order
};

struct MemberSelectionSetup {
  xbase::WorkArea* mitglied = nullptr;        // bare field names; the run moves it
  xbase::AreaResolver* resolver = nullptr;    // ALIAS->FIELD (the session's environment)
  xbase::WorkArea* rechtsch = nullptr;        // the sums' insurance records (may be nullptr)
  std::vector<RelatedTable> related;          // put on each member (RECHTSCH belongs here too)
  Platform* platform = nullptr;               // DATE() and CTOD(); nullptr = the system clock
  // The check a member condition needs; other kinds of conditions (those
  // allowed to give texts or numbers) set it false.
  bool requireLogical = true;
  // Functions of the caller beside the sums (may be nullptr); they are
  // copied into the selection's own registry.
  std::function<Status(xbase::expr::FunctionRegistry&)> extraFunctions;

  // MITGLIED with RECHTSCH (IMIRECHT), MITGBANK and MIPERSON from the
  // permanently open tables of the application.
  static MemberSelectionSetup fromAppData(data::AppData& data);
  // A further table the run needs on the member (MAHNB, MITGVERW, ...).
  MemberSelectionSetup& also(xbase::WorkArea* area, std::string tag = {});
  // A table of which a member has many rows (JOURNAL, BERATUNG, RBRAKTE):
  // a condition that reads it selects the member when it holds for the
  // member record (the table on a blank row) or for any of the member's rows.
  MemberSelectionSetup& eachRowOf(xbase::WorkArea* area, std::string tag);

  std::vector<RelatedTable> manyRows;  // see eachRowOf
};

// The tables of which a condition reads every row of the member: journal
// entries, consultations, legal-advice files, with their member-number order.
struct ManyRowTable {
  const char* alias;
  const char* tag;
};
inline constexpr ManyRowTable kManyRowTables[] = {{"JOURNAL", "IMIJOURN"}, {"BERATUNG", "IMIBERAT"},
                                                  {"RBRAKTE", "IMIRBRAK"}};
// Those of them the condition names (ALIAS->FIELD, any case).
std::vector<ManyRowTable> manyRowTablesNamed(std::string_view condition);

class MemberSelection {
 public:
  ~MemberSelection();
  MemberSelection(const MemberSelection&) = delete;
  MemberSelection& operator=(const MemberSelection&) = delete;

  // Compiles and checks the condition (UTF-8 as typed; line breaks count as
  // blanks) on the member record MITGLIED stands on. A faulty condition is
  // shown through `ui` when given (title: the fault, text: "Fehlerhafte
  // Selektion, bitte Schreibweise überprüfen!") and returned as an error
  // whose message is the fault; so is a member table that is not open.
  static Result<std::unique_ptr<MemberSelection>> prepare(std::string_view condition, MemberSelectionSetup setup,
                                                          Ui* ui = nullptr);

  bool isEmpty() const { return !expression_.has_value(); }
  const std::string& condition() const { return condition_; }

  // Puts the related tables on the member MITGLIED stands on.
  Status positionRelated();
  // The condition on the member MITGLIED stands on (true when empty); the
  // related tables the condition reads are put on the member first, the
  // others when it is selected, so a selected member has all its rows at
  // hand and a passed-over one costs only what its test needs.
  Result<bool> selects();
  // Goes to the member record first.
  Result<bool> selectsRecord(uint32_t recNo);

  // Walks MITGLIED in its current order (and scope) from the top and calls
  // `each` for every selected member; `each` returning false, or
  // `cancelled` returning true (asked before every member), ends the walk.
  // Deleted records are passed over as the table's setting says.
  Status forEachSelected(const std::function<Result<bool>(xbase::WorkArea& member)>& each,
                         const std::function<bool()>& cancelled = {});
  // Members tested and selected by the last forEachSelected.
  int64_t tested() const { return tested_; }
  int64_t selectedCount() const { return selected_; }

  // The related tables back to the order and record they had before.
  Status restore();

 private:
  explicit MemberSelection(MemberSelectionSetup setup);

  struct Saved {
    int order = 0;
    uint32_t recNo = 0;
    int wanted = 0;     // the order number keyed by MITGNR
    bool read = false;  // the condition reads the table
    bool manyRows = false;  // every row of the member is tried
  };
  enum class Which { All, Read, Unread };
  Status position(Which which);
  // The test over the member's rows of the tables in manyRows it reads.
  Result<bool> testManyRows();

  MemberSelectionSetup setup_;
  std::unique_ptr<SelectionSums> sums_;
  xbase::expr::FunctionRegistry registry_;
  std::optional<xbase::expr::Expression> expression_;
  std::string condition_;
  std::vector<Saved> saved_;
  bool restored_ = true;
  int64_t tested_ = 0;
  int64_t selected_ = 0;
};

// The rejection message of a faulty condition whose fault is `fault`.
UserMessage selectionRejection(const std::string& fault);
// "Aktive Bedingung: " + line break + the condition (line breaks as blanks),
// title "Hinweis": what "Prüfen" shows for a valid condition.
UserMessage selectionAccepted(std::string_view condition);

}  // namespace zev::selection
