// The checks of saving a row of the dues table BEITRAG (window TAB_BEITRAG,
// "Beiträge & Gebühren"), in the dialog's order: the class, the
// short-membership question for class "KM", the amount above zero, the
// validity date. The row's DATKEY is its validity date as yyyymmdd.
#pragma once

#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Money.h"

namespace zev::payments {

struct RateRowCheck {
  enum class Kind { Ok, Stop, AskShortMembership };
  enum class Field { None, Klasse, Betrag, Datum };
  Kind kind = Kind::Ok;
  Field field = Field::None;
  std::string message;

  // art "B", "G" or "R"; shortMembershipAccepted: the clerk said Yes to the
  // question about class "KM".
  static RateRowCheck run(char art, std::string_view klasse, Money betrag, Date gueltigVon,
                          bool shortMembershipAccepted);

  // "Beitragsklasse", "Gebührenklasse", "Prämienklasse".
  static std::string className(char art);
  // The info text a confirmed "KM" row gets.
  static constexpr const char* kShortMembershipText = "Kurzmitgliedschaft";
  static std::string datKey(Date d) { return d.isEmpty() ? std::string() : d.toDtos(); }
};

}  // namespace zev::payments
