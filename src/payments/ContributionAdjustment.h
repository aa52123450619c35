// Window UPDATE_BEITRAG ("Beitragsanpassung", main-menu command 517): raises
// the dues of every member of one class by a fixed amount in the current
// year, as a bulk run over MITGLIED with one record lock per member.
//
// For each member of the class (not exempt; with skipLeft not one whose
// membership ended on or before the booking date): a journal row (BUCHART
// "01", the amount as a debit, or as a credit with ZAHLWEG "K" when
// negative), OBTRG and BTRG raised by the amount, the instalment recomputed
// (not for payment mode 4, whose amount the clerk typed), and EXTRA2 set to
// the run's mark.
//
// Progress is marked on the member records themselves: the mark is "BA" +
// class (2) + booking date (yyyymmdd), e.g. "BAA 20260315". A member that
// carries the mark has been raised by this adjustment, so a run that was
// stopped (or broke off) and is started again with the same class and
// booking date passes over those members and raises only the rest. A member
// whose journal row was written but whose record was not (a crash between
// the two) gets no second row. EXTRA2 of members outside the run stays as it
// was; the members changed by the run are the list with EXTRA2 = the mark.
//
//   AdjustmentRequest r{.klasse = "A", .amount = Money::fromEuro(6), .bookingDate = today};
//   if (Status s = ContributionAdjustment::check(r); !s.isOk()) ...
//   ui.question("Frage", ContributionAdjustment::startQuestion(r));
//   BulkRun run({.progressEvery = 20, .keyField = "MITGNR"});
//   run.onProgress(...).stopWhen(...);
//   auto result = ContributionAdjustment::run(tables, r, run, ui, facts);
//   ui.info("Beitragsanpassung", ContributionAdjustment::endMessage(result, r));
#pragma once

#include <string>

#include "base/Date.h"
#include "base/Money.h"
#include "base/Status.h"
#include "base/Ui.h"
#include "common/AppFacts.h"
#include "common/BulkRun.h"
#include "payments/DuesTables.h"

namespace zev::payments {

struct AdjustmentRequest {
  std::string klasse;                    // 110 "Beitragsklasse"
  Money amount;                          // 111 "Betrag [EUR]"
  Date bookingDate;                      // 112 "Buchungsdatum"
  std::string text = "BEITRAGSKORREKTUR";  // 113 "Buchungstext"
  bool skipLeft = true;                  // 114 "Keine Anpassung für ausgetretene Mitglieder"
};

struct AdjustmentResult {
  common::BulkRunReport run;
  uint64_t raised = 0;        // members raised by this run
  uint64_t alreadyRaised = 0; // members that carried the mark already
  uint64_t journalKept = 0;   // of the raised: the journal row was there already
  std::vector<std::string> journalFailed;  // members whose journal row could not be written (unchanged)
};

class ContributionAdjustment {
 public:
  static constexpr const char* kTitle = "Beitragsanpassung";

  // The mark written into EXTRA2 of each member the run raised.
  static std::string adjustmentMark(const AdjustmentRequest& r);
  // The condition of the member list that shows the members of the run.
  static std::string listCondition(const AdjustmentRequest& r);

  // Before the start: "Beitragsklasse fehlt", "Betrag fehlt", "Buchungsdatum
  // fehlt", "Buchungstext fehlt".
  static Status check(const AdjustmentRequest& r);
  // "Für die Mitglieder mit der Beitragsklasse ><class>< werden die Beiträge
  // um" CR LF "<amount> EUR erhöht. Fortfahren?"
  static std::string startQuestion(const AdjustmentRequest& r);

  // Whether the member record the area stands on belongs to the run.
  static Result<bool> concerns(const xbase::WorkArea& mitglied, const AdjustmentRequest& r);
  // The members that carry the run's mark already (a run stopped earlier);
  // the dialog tells the clerk they will be passed over.
  static Result<uint64_t> alreadyRaised(xbase::WorkArea& mitglied, const AdjustmentRequest& r);
  // "<n> Mitglieder der Klasse ><class>< wurden mit dieser Anpassung
  // (Buchungsdatum <date>) bereits erhöht und werden übersprungen."
  static std::string resumeNotice(uint64_t alreadyRaised, const AdjustmentRequest& r);

  // The run over MITGLIED (natural order; the order and record are
  // restored afterwards). The BulkRun brings progress, stop and the rule
  // for records locked elsewhere.
  static AdjustmentResult run(DuesTables& t, const AdjustmentRequest& r, const common::BulkRun& run, Ui& ui,
                              const common::AppFacts& facts);

  // The closing message: "Beitragsänderung für ><n>< Mitglieder
  // durchgeführt.", then what was passed over (already raised, locked
  // elsewhere, journal failures), then for a complete run "s. im Detail
  // Liste mit EXTRA2 = "<mark>"", for a stopped one how to go on.
  static std::string endMessage(const AdjustmentResult& result, const AdjustmentRequest& r);
};

}  // namespace zev::payments
