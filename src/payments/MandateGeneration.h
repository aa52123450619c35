// "Mandate erzeugen" of window SEPA_STAMM ("Stammdaten SEPA Lastschrift"):
// every bank record of the collection account's table (of the mandant's
// members when the association has several) gets the mandate sequence
// MNDTZUSATZ of the SEPA master row.
//
// A record whose reference changes this way had a mandate the bank may know:
// its old data are kept (OldBankData, flag MNDTISOLD), so the next SEPA file
// reports the amendment. Mandates that were debited already are counted
// first (Survey), so the dialog can ask before touching them; without
// `includeUsed` they keep their reference.
//
//   auto survey = MandateGeneration::survey(mitgbank, "002", mandant, mandants);
//   bool all = survey->used.empty() || ui.question("Frage", MandateGeneration::usedQuestion(*survey));
//   BulkRun run({.progressEvery = 25, .keyField = "MITGNR"});
//   auto r = MandateGeneration::run(mitgbank, bankold, {"002", glid, mandant, all, today}, run, mandants);
//   ui.info("Info", MandateGeneration::endMessage(r));
#pragma once

#include <string>
#include <vector>

#include "base/Date.h"
#include "base/Status.h"
#include "common/BulkRun.h"
#include "xbase/WorkArea.h"

namespace zev::payments {

struct MandateSurvey {
  uint64_t records = 0;            // bank records of the mandant
  uint64_t toChange = 0;           // whose reference would change
  std::vector<std::string> used;   // of those: member numbers of mandates already debited
};

struct MandateGenerationRequest {
  std::string sequence;  // MNDTZUSATZ, picture "X99"
  std::string glid;      // creditor identifier of the SEPA master row (key of the old data)
  std::string mandant;   // the mandant whose members are meant ("" with one mandant)
  bool includeUsed = false;
  Date today;
};

struct MandateGenerationResult {
  common::BulkRunReport run;
  uint64_t changed = 0;
  uint64_t oldDataKept = 0;  // old bank data records written or flagged
  std::vector<std::string> failed;  // member numbers whose old data could not be kept (unchanged)
};

class MandateGeneration {
 public:
  // "Alle Kontodaten erhalten die Mandatskennung ><sequence><" CR LF "Fortfahren?"
  static std::string startQuestion(std::string_view sequence);
  // "<n> Mandate wurden schon für Lastschriften verwendet." CR LF "Sollen
  // auch diese die neue Mandatskennung erhalten? Die Änderung wird der Bank
  // mit der nächsten Lastschrift gemeldet."
  static std::string usedQuestion(const MandateSurvey& survey);

  // Whether a member number belongs to the mandant (its first character
  // when the association has several mandant codes; every member else).
  static bool ofMandant(std::string_view mitgnr, std::string_view mandant, const std::vector<std::string>& mandants);

  static Result<MandateSurvey> survey(xbase::WorkArea& bank, std::string_view sequence, std::string_view mandant,
                                      const std::vector<std::string>& mandants);
  static MandateGenerationResult run(xbase::WorkArea& bank, xbase::WorkArea& bankold,
                                     const MandateGenerationRequest& request, const common::BulkRun& run,
                                     const std::vector<std::string>& mandants);
  // "<n> Mandate erzeugt." and what was passed over.
  static std::string endMessage(const MandateGenerationResult& result);
};

}  // namespace zev::payments
