// The exports another program starts without a user interface
// ("4HUGEXPORT=<file>", "4TELEFON=<file>"): the names of the current
// members for a partner (EXPORT4VUD) and the telephone directory of all
// members (EXPORT4TELEFON). Failures go to the error log only; the result
// says whether the export was written.
#pragma once

#include <filesystem>

#include "data/DataSession.h"

namespace zev::app {

class StartTimeExports {
 public:
  StartTimeExports(data::DataSession& session, std::filesystem::path dataDir)
      : session_(session), dataDir_(std::move(dataDir)) {}

  // EXPORT4VUD: "ABONR;NAME;UPPERNAME;DATUM;ZEIT" and one line per member
  // whose number begins neither "000", "K" nor "I" and whose membership has
  // not ended by today; Windows code page, CR LF.
  bool nameList(const std::filesystem::path& file);

  // EXPORT4TELEFON: the table <base>.DBF (created anew) with one row per
  // member, ended memberships included, and the same rows as <base>.csv
  // (fields in table order, ";", no quotes, dates "dd.mm.yyyy", trailing
  // blanks trimmed, Windows code page, CR LF).
  bool telephoneList(const std::filesystem::path& base);

 private:
  data::DataSession& session_;
  std::filesystem::path dataDir_;
};

}  // namespace zev::app
