// Where the lists' exports go: long paths (a data folder with a long name,
// an output name longer than the control record's field) reach the report
// runtime whole; a relative name lies in the data folder, for the report
// runtime's exports and the program's own alike; a missing folder is
// refused before anything is announced, never created silently.
#include <gtest/gtest.h>

#include "ListSession.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::MemberListDialog;
using Answer = fw::Answer;

TEST(ListExportPath, LongDataFolderAndLongOutputNameReachTheReportRuntimeWhole) {
  // The folder of a branch office, deep in the file server's tree.
  ListSession s(sessionMembers(),
                "Mieterverein am Rhein e.V. - Geschäftsstelle Köln - Mitgliederverwaltung - Daten der Geschäftsstelle");
  ASSERT_GT(s.w.data().string().size(), 100u);
  auto& d = s.open();
  d.selection().setCondition("ORT = \"Köln\"");
  const std::string name = "Mitgliederliste der Geschäftsstelle Köln für die Mitgliederversammlung am 14. März 2026 - "
                           "Stand nach dem Abgleich.pdf";
  fs::path pdf = s.out / name;
  ASSERT_GT(pdf.string().size(), 137u);
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, pdf.string());
  s.w.ui.answer(Answer::Ok, "Daten werden nach >" + pdf.string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  ASSERT_EQ(s.waitReport(d), 0);
  ASSERT_TRUE(fs::exists(pdf)) << "the file keeps its whole name and extension";
  std::string text = pdfText(pdf);
  EXPECT_NE(text.find("Müller"), std::string::npos) << text;
  EXPECT_EQ(text.find("Schäfer"), std::string::npos) << text;
}

TEST(ListExportPath, RelativeNamesLieInTheDataFolderAndMissingFoldersAreRefusedBeforeAnyAnnouncement) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  d.selection().setCondition("ORT = \"Köln\"");
  s.tick(d, MemberListDialog::kExport, true);

  // The printed list through the report runtime, and the program's own
  // e-mail export: the same rule.
  d.userSetText(MemberListDialog::kDatei, "liste.pdf");
  s.w.ui.answer(Answer::Ok, "Daten werden nach >" + (s.w.data() / "liste.pdf").string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  ASSERT_EQ(s.waitReport(d), 0);
  EXPECT_TRUE(fs::exists(s.w.data() / "liste.pdf"));

  s.choose(d, 1014);
  d.userSetText(MemberListDialog::kDatei, "mailing.csv");
  s.w.ui.expectMessage("Daten nach >" + (s.w.data() / "mailing.csv").string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  EXPECT_TRUE(fs::exists(s.w.data() / "mailing.csv"));

  // A folder that does not exist: told before anything else, nothing made.
  for (int radio : {1011, 1014, 1017}) {
    s.choose(d, radio);
    for (std::string name : {(s.out / "fehlt" / "liste.pdf").string(), (s.out / "fehlt" / "liste.csv").string(),
                             std::string("fehlt/liste.csv")}) {
      d.userSetText(MemberListDialog::kDatei, name);
      const fs::path folder = fs::path(name).is_relative() ? s.w.data() / "fehlt" : s.out / "fehlt";
      s.w.ui.expectMessage("Der Ordner >" + folder.string() + "< existiert nicht.");
      s.click(d, MemberListDialog::kStart);
      EXPECT_FALSE(d.lastResult().ok()) << radio << " " << name;
      EXPECT_EQ(d.lastResult().report.pid, 0) << radio << " " << name;
      EXPECT_FALSE(fs::exists(folder)) << radio << " " << name;
    }
  }
}

}  // namespace
}  // namespace zev::test
