// The lists' exports under names ending in ".XLS" or ".DBF": the member
// list through the report runtime, the e-mail addresses and the general
// legal-protection form written by the dialog itself. The workbook is
// read with openpyxl, the table with the program's own engine.
#include <gtest/gtest.h>

#include "ListSession.h"
#include "support/WorkbookReader.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::MemberListDialog;
using Answer = fw::Answer;

TEST(ListExportFormats, MailingListAsSpreadsheet) {
  ListSession s(sessionMembers(3));
  auto& d = s.open();
  s.choose(d, 1014);
  d.selection().setCondition("OBTRG > 0 .OR. ORT = \"Düsseldorf\"");
  // The clerk types the old ending and is told the workbook's name.
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, (s.out / "Rundmail.XLS").string());
  const fs::path xlsx = s.out / "Rundmail.xlsx";
  s.w.ui.expectMessage("Daten nach >" + xlsx.string() + "< exportiert.\r\n"
                       "Excel-Arbeitsmappen tragen die Endung .xlsx: die Datei heißt >Rundmail.xlsx<.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  Workbook wb = readWorkbook(xlsx);
  ASSERT_EQ(wb.problem, "");
  EXPECT_TRUE(wb.workbookContentType);
  EXPECT_TRUE(wb.boldHeader);
  EXPECT_EQ(wb.shownRows(), (std::vector<std::vector<std::string>>{{"Name", "E-Mail-Adresse"},
                                                                   {"Jürgen Müller", "juergen.mueller@example.org"},
                                                                   {"Süleyman Öztürk", "s.oeztuerk@example.org"}}));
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
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, (s.out / "mitglieder.xls").string());
  const fs::path xlsx = s.out / "mitglieder.xlsx";
  s.w.ui.answer(Answer::Ok, "Daten werden nach >" + xlsx.string() + "< exportiert.\r\n"
                "Excel-Arbeitsmappen tragen die Endung .xlsx: die Datei heißt >mitglieder.xlsx<.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  ASSERT_EQ(s.waitReport(d), 0);
  Workbook wb = readWorkbook(xlsx);
  ASSERT_EQ(wb.problem, "");
  EXPECT_TRUE(wb.workbookContentType);
  ASSERT_EQ(wb.rows.size(), 4u) << "captions and 1000001, 1000005, 1000006";
  EXPECT_EQ(wb.rows[0][0].shown, "Mitgliedsnummer");
  EXPECT_EQ(wb.rows[1][2].shown, "Müller");
  EXPECT_EQ(wb.rows[1][4].shown, "Hauptstraße 12a");
  EXPECT_EQ(wb.rows[1][8].shown, "72,50") << "the open dues as a number";
  EXPECT_EQ(wb.rows[1][8].type, 'n');
}

}  // namespace
}  // namespace zev::test
