// The clerk raises the dues of a class in the year (menu 517,
// "Beitragsanpassung"): a run stopped with "Abbrechen" halfway and started
// again raises every member of the class exactly once.
#include <gtest/gtest.h>

#include "PaymentDialogFixture.h"
#include "payments/dialog/ContributionAdjustmentDialog.h"

namespace zev::test {
namespace {

using payments::ContributionAdjustmentDialog;
using A = ContributionAdjustmentDialog;

class AdjustmentDialog : public PaymentDialogs {
 protected:
  void SetUp() override {
    appendTyped(w.table("BEITRAG"), {{"ART", "B"}, {"KLASSE", "QA"}, {"BETRAG", "120.00"},
                                     {"GUELTIGVON", "01.01.2020"}, {"DATKEY", "20200101"}});
    for (int i = 1; i <= 60; ++i)
      addMember(std::to_string(1000000 + i), "Mitglied", std::to_string(i),
                {{"BEITART", i % 4 == 0 ? "QB" : "QA"}, {"EXTRA2", i == 3 ? "alt" : ""}});
    start();
  }
  A* open() {
    w.app().command(app::cmd::kDuesUpdate);
    deliver();
    return dialogNamed<A>("UPDATE_BEITRAG");
  }
  void fill(A* a) {
    type(a, A::kKlasse, "QA");
    type(a, A::kBetrag, "6");
    type(a, A::kDatum, "15.03.2026");
  }
  int raisedRows(const std::string& nr) {
    int n = 0;
    for (auto& r : rows("JOURNAL", nr))
      if (r["BUTEXT"] == "BEITRAGSKORREKTUR") ++n;
    return n;
  }
};

TEST_F(AdjustmentDialog, StoppedHalfwayAndStartedAgainRaisesEachMemberOnce) {
  A* a = open();
  ASSERT_NE(a, nullptr);
  fill(a);
  // The first start asks the password; the clerk then thinks better of it.
  const size_t prompts = w.prompts.size();
  w.ui.answer(fw::Answer::No, "werden die Beiträge um");
  a->userClick(A::kStart);
  deliver();
  EXPECT_EQ(w.prompts.size(), prompts + 1);
  EXPECT_TRUE(rows("JOURNAL", "1000001").empty());
  // Start, and "Abbrechen" while the run goes: the click of the button the
  // run enabled waits in the queue until the run lets the window take
  // input, after its first records.
  w.ui.answer(fw::Answer::Yes, "werden die Beiträge um");
  w.ui.expectMessage("Beitragsänderung für >");
  a->userClick(A::kStart);
  w.app().postMessage(a->hwnd(), fw::WM_COMMAND, A::kStop, fw::BN_CLICKED);
  deliver();
  ASSERT_FALSE(a->running());
  const payments::AdjustmentResult first = a->lastResult();
  EXPECT_TRUE(first.run.stopped);
  EXPECT_GT(first.raised, 0u);
  EXPECT_LT(first.raised, 45u);

  // Started again: told how many were raised already, the rest is raised.
  w.ui.expectMessage("bereits erhöht und werden übersprungen");
  w.ui.answer(fw::Answer::Yes, "werden die Beiträge um");
  w.ui.expectMessage("Beitragsänderung für >");
  a->userClick(A::kStart);
  deliver();
  EXPECT_TRUE(a->lastResult().run.complete());
  EXPECT_EQ(first.raised + a->lastResult().raised, 45u);

  for (int i = 1; i <= 60; ++i) {
    const std::string nr = std::to_string(1000000 + i);
    SCOPED_TRACE(nr);
    TableRow m = row("MITGLIED", nr);
    if (i % 4 == 0) {
      EXPECT_EQ(m["BTRG"], "120.00");
      EXPECT_EQ(raisedRows(nr), 0);
    } else {
      EXPECT_EQ(m["BTRG"], "126.00");
      EXPECT_EQ(m["EXTRA2"], "BAQA20260315");
      EXPECT_EQ(raisedRows(nr), 1);
    }
  }
  // Members outside the run keep what EXTRA2 held.
  EXPECT_EQ(row("MITGLIED", "1000004")["EXTRA2"], "");
}

TEST_F(AdjustmentDialog, MissingEntriesAreToldBeforeAnythingStarts) {
  A* a = open();
  ASSERT_NE(a, nullptr);
  w.ui.expectMessage("Beitragsklasse fehlt");
  a->userClick(A::kStart);
  deliver();
  EXPECT_EQ(a->lastResult().raised, 0u);
}

}  // namespace
}  // namespace zev::test
