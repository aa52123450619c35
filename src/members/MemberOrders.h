// The eight index orders of the member table MITGLIED, in the fixed sequence
// the search combo box and every dialog use (order 1 is the member number).
//
//   auto tag = MemberOrders::tag(5);            // "IKEYNAME"
//   MemberOrders::select(ui, *mitglied, 2);    // switches the area's order
//
// An order number outside 1 to 8 is a fault of the caller; the person sees
// "Indexorder (<n>) MITGLIED.DBF nicht zwischen 1-8" with the title "Fehler".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "base/Ui.h"
#include "xbase/WorkArea.h"

namespace zev::members {

// How the search line takes its text in an order.
enum class SearchKind {
  MemberNumber,  // the member-number picture
  Text,          // trimmed text as typed (converted to the table's code page)
  ShortName,     // FSORT of the text (order 5)
  Date,          // a date, sought once all ten characters are typed (order 8)
};

struct MemberOrder {
  int number;               // 1..8
  const char* tag;          // IMITGNR ...
  const char* caption;      // "Mitgliedsnummer" ... (combo box 202)
  SearchKind search;
  int searchWidth;          // characters of the search picture (0: the member-number picture)
};

class MemberOrders {
 public:
  static constexpr int kCount = 8;

  // All orders, order 1 first.
  static const std::array<MemberOrder, kCount>& all();
  // Order n (1..8); InvalidArgument with the "Indexorder" text otherwise.
  static Result<MemberOrder> at(int n);
  static Result<std::string> tag(int n);
  // The message for an order number out of range.
  static std::string outOfRangeText(int n);
  // Selects order n in the member table's work area. Out of range: the
  // person is told ("Fehler") and the area keeps its order.
  static Status select(Ui& ui, xbase::WorkArea& mitglied, int n);
  // The order number (1..8) of a tag name, 0 when it is none of the eight.
  static int numberOf(std::string_view tag);
};

}  // namespace zev::members
