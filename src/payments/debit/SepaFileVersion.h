// The pain.008 version in which a SEPA master row (one collection account
// of a mandant) writes its direct-debit files: pain.008.001.08, which the
// banks take by default, or pain.008.001.02 for a bank that still asks for
// it. It is part of the SEPA master data and kept in the data set's
// ZEV4W.INI, section [SEPA-Format], one key per master row ("Konto01" for
// account 01 without mandant, "Konto01A" for mandant A). Where a row has no
// entry the earlier run-dialog setting [Einstellungen] LS-SEPA-Version
// still holds, so a data set keeps the version its clerks chose.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/IniFile.h"
#include "base/Status.h"
#include "payments/sepa/DirectDebitDocument.h"

namespace zev::payments::debit {

class SepaFileVersion {
 public:
  // `masterKey` is NRINKASSO + MDT as the run seeks it ("01 ", "01A").
  static sepa::PainVersion of(IniFile& dataIni, const std::string& masterKey);
  static Status store(IniFile& dataIni, const std::string& masterKey, sepa::PainVersion version);

  // "08"/"02" or the full names "pain.008.001.08"/"pain.008.001.02".
  static std::optional<sepa::PainVersion> parse(std::string_view text);

  static constexpr const char* kSection = "SEPA-Format";
  static std::string keyOf(const std::string& masterKey);
};

}  // namespace zev::payments::debit
