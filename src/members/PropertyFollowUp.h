// The properties of a new or changed member of an association that counts
// houses and flats: the member dialog hands over the number of new objects
// (houses plus flats at admission; 1 or -1 after a class change) and the
// properties dialog leads the clerk through them one new property after
// the other until the member has as many as it should.
//
//   PropertyFollowUp f(existing, count);
//   if (f.opensInNew()) startNew();
//   ... after each saved property: if (f.savedOne()) startNew();   // "Bitte die weiteren Objekte erfassen."
//   on cancel: if (!f.done()) notice(PropertyFollowUp::kNotAll);
#pragma once

#include <string>

namespace zev::members {

class PropertyFollowUp {
 public:
  static constexpr const char* kNext = "Bitte die weiteren Objekte erfassen.";
  static constexpr const char* kNotAll = "Sie haben noch nicht alle Objekte erfasst.";
  static constexpr const char* kDeleteOne = "Bitte entsprechendes Eigentumsobjekt löschen.";

  PropertyFollowUp() = default;
  // `existing` properties stored, `count` handed over by the member dialog.
  PropertyFollowUp(int existing, int count) : recorded_(existing), target_(existing + count), count_(count) {}

  // The dialog starts a new property: none stored yet, or more to come.
  bool opensInNew() const { return recorded_ == 0 || count_ >= 1; }
  // Told when the dialog opens: fewer objects than stored.
  std::string openingNotice() const { return count_ < 0 ? kDeleteOne : std::string(); }
  // A property was saved; true when the next one is to be entered.
  bool savedOne();
  // A property was deleted.
  void deletedOne() {
    if (recorded_ > 0) --recorded_;
  }
  // Nothing (more) to lead through; the count is reset once reached.
  bool done() const { return count_ <= 0 || recorded_ >= target_; }
  // The count the member dialog keeps: 0 once done or when the dialog closes.
  int remainingCount() const { return done() ? 0 : count_; }
  void reset() { count_ = 0; }

 private:
  int recorded_ = 0;
  int target_ = 0;
  int count_ = 0;
};

}  // namespace zev::members
