// The proposal of a new member number from what the clerk typed in the
// number field of a new member (only in new mode and while UPD02 is not "N";
// the caller checks that):
//
//   - more characters than the prefix: the number is taken as typed; when it
//     exists: "Mitglieds-Nr. <number> bereits gespeichert.";
//   - else the highest number of the typed range (or, when the range has
//     none, of the next existing range above it; nothing typed: the highest
//     number of the table) plus one, zero-padded;
//   - a range whose running numbers are used up: "Für Nummernkreis
//     ><proposal>< ist keine " CR LF "höhere Mitglieds-Nr. mehr möglich." and
//     the field keeps the number found.
//
//   MemberNumberProposal p(format);
//   auto r = p.propose(*mitglied, "3");
//   if (r->kind == MemberNumberProposal::kind::Proposed) field = r->number;
//   else if (!r->message.empty()) ui.messageBox(... r->message ...);
//
// Numbers stored that do not fit the format (shorter or longer than the
// picture, as an import may leave them) are passed over. A proposal that
// `inUse` reports (notes or expected payments kept from a deleted member)
// is passed over for the next running number.
//
// The member table's order and record are restored afterwards.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "members/MemberNumberFormat.h"
#include "xbase/WorkArea.h"

namespace zev::members {

// The table the numbers are kept in: its order on the number, the number
// field, and the name of the number in the messages. The landlord register
// numbers its landlords the same way (VERMIETR, order IVEVMIET).
struct NumberedTable {
  const char* order = "IMITGNR";
  const char* field = "MITGNR";
  const char* noun = "Mitglieds-Nr.";
};

class MemberNumberProposal {
 public:
  enum class Kind {
    AsTyped,    // longer than the prefix, free: keep the typed number
    Exists,     // longer than the prefix and stored already (message)
    Proposed,   // number = the proposal
    RangeFull,  // no higher number possible (message); number = the number found
    Empty,      // nothing to propose from (empty table and empty typed text)
  };

  struct Outcome {
    Kind kind = Kind::Empty;
    std::string number;   // the number for the field (trimmed)
    std::string message;  // the text for the person, "" when none
    size_t caret = 0;     // caret position: behind the typed characters
  };

  static constexpr NumberedTable kLandlords{"IVEVMIET", "VERMTRNR", "Vermieter-Nr."};

  explicit MemberNumberProposal(MemberNumberFormat format, NumberedTable table = NumberedTable()) : format_(format), table_(table) {}

  // Whether a number that is no member's still has records of its own.
  std::function<bool(std::string_view number)> inUse;

  // The area is the member table (any current order; order IMITGNR is used),
  // or the numbered table given.
  Result<Outcome> propose(xbase::WorkArea& mitglied, std::string_view typed) const;

  // The highest stored number that starts with the prefix, nullopt when the
  // range has none. With prefix "3" and the picture "999999" the highest
  // possible running number of the range is 99999.
  Result<std::optional<std::string>> highestInRange(xbase::WorkArea& mitglied, std::string_view prefix) const;

  // From the current record backwards: the first number that fits the
  // format and starts with the prefix (any prefix when empty).
  Result<std::optional<std::string>> lastFitting(xbase::WorkArea& mitglied, std::string_view prefix) const;

  // Whether notes (MITGVERW, order IMIMITGV) or expected payments (BAZ,
  // order IMIBAZ) kept from a deleted member carry the number; either
  // table may be absent.
  static bool hasKeptRecords(xbase::WorkArea* notes, xbase::WorkArea* expectedPayments, std::string_view number);

  // Whether the number is stored (order IMITGNR, exact over 12 places).
  static Result<bool> exists(xbase::WorkArea& mitglied, std::string_view number);

 private:
  Result<bool> taken(xbase::WorkArea& area, std::string_view number) const;
  Result<std::string> currentNumber(xbase::WorkArea& area) const;

  MemberNumberFormat format_;
  NumberedTable table_;
};

}  // namespace zev::members
