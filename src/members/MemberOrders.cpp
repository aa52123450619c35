#include "members/MemberOrders.h"

namespace zev::members {

const std::array<MemberOrder, MemberOrders::kCount>& MemberOrders::all() {
  static const std::array<MemberOrder, kCount> orders{{
      {1, "IMITGNR", "Mitgliedsnummer", SearchKind::MemberNumber, 0},
      {2, "IMITGNAM", "Name, Vorname", SearchKind::Text, 70},
      {3, "IMITGSTR", "Straße", SearchKind::Text, 35},
      {4, "IMITGPLZ", "PLZ", SearchKind::Text, 5},
      {5, "IKEYNAME", "Name, Kurzform", SearchKind::ShortName, 70},
      {6, "IORTMITG", "Ort", SearchKind::Text, 30},
      {7, "IANRMITG", "Anrede-KZ, Name", SearchKind::Text, 31},
      {8, "IGEBDAT", "Geburtsdatum", SearchKind::Date, 10},
  }};
  return orders;
}

std::string MemberOrders::outOfRangeText(int n) {
  return "Indexorder (" + std::to_string(n) + ") MITGLIED.DBF nicht zwischen 1-8";
}

Result<MemberOrder> MemberOrders::at(int n) {
  if (n < 1 || n > kCount) return Status::invalid(outOfRangeText(n));
  return all()[static_cast<size_t>(n - 1)];
}

Result<std::string> MemberOrders::tag(int n) {
  auto o = at(n);
  if (!o) return o.status();
  return std::string(o->tag);
}

Status MemberOrders::select(Ui& ui, xbase::WorkArea& mitglied, int n) {
  auto o = at(n);
  if (!o) {
    ui.messageBox({"Fehler", o.status().message(), Buttons::Ok, MessageIcon::Stop});
    return o.status();
  }
  return mitglied.setOrder(o->tag);
}

int MemberOrders::numberOf(std::string_view tag) {
  for (const auto& o : all())
    if (tag == o.tag) return o.number;
  return 0;
}

}  // namespace zev::members
