// The lists' exports under names ending in ".XLS" or ".DBF": the member
// list through the report runtime, the e-mail addresses and the general
// legal-protection form written by the dialog itself. The spreadsheet is
// read with libxml2 (xmllint), the table with the program's own engine.
#include <gtest/gtest.h>

#include "ListSession.h"
#include "support/XmlQuery.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::MemberListDialog;
using Answer = fw::Answer;

std::string cellOf(int row, int column) {
  return "(//*[local-name()='Row'])[" + std::to_string(row) + "]/*[local-name()='Cell'][" + std::to_string(column) +
         "]";
}

TEST(ListExportFormats, MailingListAsSpreadsheet) {
  ListSession s(sessionMembers(3));
  auto& d = s.open();
  s.choose(d, 1014);
  d.selection().setCondition("OBTRG > 0 .OR. ORT = \"Düsseldorf\"");
  fs::path xls = s.out / "Rundmail.XLS";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, xls.string());
  s.w.ui.expectMessage("Daten nach >" + xls.string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  EXPECT_EQ(commandOutput("xmllint --noout " + shellQuote(xls.string())), "");
  EXPECT_EQ(xpathText(xls, "count(//*[local-name()='Row'])"), "3");
  EXPECT_EQ(xpathText(xls, cellOf(1, 1)), "Name");
  EXPECT_EQ(xpathText(xls, cellOf(1, 2)), "E-Mail-Adresse");
  EXPECT_EQ(xpathText(xls, cellOf(2, 1)), "Jürgen Müller");
  EXPECT_EQ(xpathText(xls, cellOf(3, 1)), "Süleyman Öztürk");
  EXPECT_EQ(xpathText(xls, cellOf(3, 2)), "s.oeztuerk@example.org");
}

TEST(ListExportFormats, GeneralLegalProtectionFormAsDbaseTableWithDates) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  s.choose(d, 1013);
  d.selection().setCondition("");
  d.userSelect(MemberListDialog::kRsvFormat, 1);  // "CSV Format (allgemein)"
  fs::path dbf = s.out / "rsv.dbf";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, dbf.string());
  s.w.ui.answer(Answer::No, "PLZ oder Ort fehlen, Mitgl.Nr.: 1000006");
  s.w.ui.expectMessage("Daten nach >" + dbf.string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  EXPECT_EQ(storedOf(dbf, "NAME", "MITGNR", "1000001"), "M\x81ller") << "the tables' code page";
  EXPECT_EQ(fieldOf(dbf, "VORNAME", "MITGNR", "1000001"), "Jürgen");
  EXPECT_EQ(fieldOf(dbf, "ORT", "MITGNR", "1000001"), "Köln");
  EXPECT_EQ(storedOf(dbf, "RS_ANMELDG", "MITGNR", "1000001"), "20020101") << "a date field";
  EXPECT_EQ(storedOf(dbf, "RS_ANMELDG", "MITGNR", "1000006"), "20200101");
  EXPECT_EQ(storedOf(dbf, "MITGNR", "MITGNR", "1000004"), "") << "insurance ended before the key date";
}

TEST(ListExportFormats, MemberListThroughTheReportRuntimeAsSpreadsheet) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  d.selection().setCondition("ORT = \"Köln\"");
  s.tick(d, MemberListDialog::kOffen, true);
  fs::path xls = s.out / "mitglieder.xls";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, xls.string());
  s.w.ui.answer(Answer::Ok, "Daten werden nach >" + xls.string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  ASSERT_EQ(s.waitReport(d), 0);
  EXPECT_EQ(commandOutput("xmllint --noout " + shellQuote(xls.string())), "");
  EXPECT_EQ(xpathText(xls, "count(//*[local-name()='Row'])"), "4") << "captions and 1000001, 1000005, 1000006";
  EXPECT_EQ(xpathText(xls, cellOf(1, 1)), "Mitgliedsnummer");
  EXPECT_EQ(xpathText(xls, cellOf(2, 3)), "Müller");
  EXPECT_EQ(xpathText(xls, cellOf(2, 5)), "Hauptstraße 12a");
  EXPECT_EQ(xpathText(xls, cellOf(2, 9)), "72.50") << "the open dues as a number";
  EXPECT_EQ(xpathText(xls, cellOf(2, 9) + "/*/@*[local-name()='Type']"), "Number");
}

}  // namespace
}  // namespace zev::test
