// The dues class of a new member left empty where the association counts houses and flats:
// it follows from the numbers of houses (h) and flats (w) the member brings
// in. Class chr(65 + h) + chr(65 + w), text "<hh>H <ww>W" (a part with the
// count 0 left out), yearly amount (w - 1) x 12 + 48 without houses, else
// (h - 1) x 16 + 64 + w x 12. A class not yet in the dues table is added
// as a row "B" + class valid from the current accounting year.
#pragma once

#include <optional>
#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class ObjectCountClass {
 public:
  // Counts a class letter can stand for (A .. Z).
  static constexpr int kMaxCount = 25;

  std::string klasse;
  std::string text;
  Money amount;

  // The class of h houses and w flats; nothing without any object or with
  // a count outside 0 .. kMaxCount.
  static std::optional<ObjectCountClass> from(int houses, int flats);

  // Whether the dues table has rows "B" + class.
  static Result<bool> exists(xbase::WorkArea& beitrag, const std::string& klasse);
  // Adds the row "B" + class valid from `from` with the amount and the text.
  Status appendTo(xbase::WorkArea& beitrag, Date from) const;
};

}  // namespace zev::members
