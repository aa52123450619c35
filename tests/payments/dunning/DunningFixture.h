// A workstation on a new data set for the reminder and invoice runs: members
// paying by transfer with dues open, the run's request for a first reminder
// up to June 2026 with a fee of 2.50, and readers of what a run left in
// `CONTROL`, `BAZ`, the journal and the member records.
#pragma once

#include <map>
#include <string>

#include "payments/PaymentsFixture.h"
#include "payments/dunning/DunningRun.h"

namespace zev::test {

class DunningTest : public PaymentsTest {
 protected:
  payments::dunning::DunningTables tables() {
    return {table("MITGLIED"), table("RECHTSCH"), table("MITGBANK"), table("CONTROL"), table("BAZ"), table("JOURNAL")};
  }

  payments::dunning::DunningRequest reminder() {
    payments::dunning::DunningRequest r;
    r.runCode = "1M";
    r.settings.month = 6;
    r.settings.year = 2026;
    r.settings.accountingYear = 2026;
    r.settings.fees = true;
    r.fee = eur(2.5);
    r.minimum = eur(5);
    r.rememberTransfers = true;
    r.clerk = "ab";
    r.pcName = "PC-KASSE";
    r.today = today;
    return r;
  }
  payments::dunning::DunningRequest invoice() {
    payments::dunning::DunningRequest r = reminder();
    r.runCode = "1R";
    r.fee = Money();
    r.settings.invoice = true;
    r.settings.fees = false;
    return r;
  }

  payments::dunning::DunningRunResult run(const payments::dunning::DunningRequest& r,
                                          const common::BulkRun& bulk = common::BulkRun({.progressEvery = 1,
                                                                                         .keyField = "MITGNR"})) {
    auto t = tables();
    auto result = payments::dunning::createDunningRun(ui, facts, t, r, bulk);
    EXPECT_TRUE(result.isOk()) << result.status().message();
    return result.isOk() ? *result : payments::dunning::DunningRunResult{};
  }

  // The control rows of a run code: member -> row fields asked for.
  struct ControlRow {
    std::string refnr, bisdat;
    Money subeitrg, mahngeb, allsum;
    bool baz = false;
    int satznr = 0;
  };
  std::map<std::string, ControlRow> controlRows(const std::string& code) {
    std::map<std::string, ControlRow> rows;
    xbase::WorkArea& c = table("CONTROL");
    EXPECT_TRUE(c.setOrder(0).isOk());
    for (Status s = c.goTop(); s.isOk() && !c.eof(); s = c.skip(1)) {
      if (text(c, "LAUFNR") != code) continue;
      ControlRow row{text(c, "REFNR"), c.getDate("BISDAT").valueOr(Date()).toGerman(), money(c, "SUBEITRG"),
                     money(c, "MAHNGEB"), money(c, "ALLSUM"), c.getLogical("BAZ").valueOr(false),
                     static_cast<int>(c.getDecimal("SATZNR").valueOr(Decimal()).rescaled(0).units())};
      rows[std::string(trim(text(c, "MITGNR")))] = row;
    }
    return rows;
  }

  int feeRows(const std::string& nr) {
    int n = 0;
    for (const JournalRow& j : journalOf(nr))
      if (j.buchart == "05") ++n;
    return n;
  }

  Money memberMoney(const std::string& nr, const char* f) {
    xbase::WorkArea& m = table("MITGLIED");
    seekMember(m, nr);
    return money(m, f);
  }
  // A field of the member record as the clerk reads it: numbers plain
  // ("1"), logicals "T"/"F", texts trimmed.
  std::string memberText(const std::string& nr, const char* f) {
    xbase::WorkArea& m = table("MITGLIED");
    seekMember(m, nr);
    const xbase::FieldDef* fd = m.field(f);
    if (!fd) return "?";
    if (fd->type == 'N') return m.getDecimal(f).valueOr(Decimal()).rescaled(fd->dec).toString();
    if (fd->type == 'L') return m.getLogical(f).valueOr(false) ? "T" : "F";
    return std::string(trim(m.getText(f).valueOr("?")));
  }
};

}  // namespace zev::test
