// The advisers as authors of letters and documents (table BERATER, order
// IAUBERAT on AUTOR; window BERATERDATEN): name, e-mail, office hours,
// telephone and fax of the adviser and of the office, dictation mark.
//
//   Status s = AdviserData::checkSave(berater, "Dr. Kunz", ownRecord);
//   std::string h = AdviserData::officeHours("mo-fr 9-12");   // "Mo-fr 9-12"
//
// The name is required ("Name des Beraters fehlt.") and names one adviser
// only ("Berater >Dr. Kunz< ist bereits gespeichert."): the documents pick
// the adviser by it. The office hours begin with a capital letter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::members {

class AdviserData {
 public:
  static constexpr const char* kNoName = "Name des Beraters fehlt.";
  static std::string taken(std::string_view autor);

  // The office hours with their first letter in upper case (umlauts too).
  static std::string officeHours(std::string_view text);
  // ownRecord: the record being changed (0 for a new one). The area's order
  // and position are kept.
  static Status checkSave(xbase::WorkArea& berater, std::string_view autor, uint32_t ownRecord);
  // The record of the adviser named `autor` (0 when there is none).
  static Result<uint32_t> recordOf(xbase::WorkArea& berater, std::string_view autor);
};

}  // namespace zev::members
