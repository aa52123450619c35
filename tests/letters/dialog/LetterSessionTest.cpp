// The dialog "Brief an Mitglieder" used as a clerk does: confirmations of
// resignation for the members who leave, their control list, the letters
// as one PDF and as one PDF per member, the confirmation date written back
// under the member's record lock (also with another workstation holding
// one), the history entries after a successful run only, and serial
// letters over a condition.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "support/OtherWorkstation.h"
#include "LetterSession.h"
#include "xbase/Environment.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using letters::LetterDialog;

// The two members who leave by the end of 2026: 1000003 (left on 1 March,
// 30,00 € open) and 1000004 (leaves on 31 December, nothing open).
void startResignations(LetterSession& l, LetterDialog& d) {
  l.type(d, LetterDialog::kAustritteBis, "31.12.2026");
  l.type(d, LetterDialog::kBestaetigt, "02.03.2026");
  l.ui().expectMessage("Kontrollliste Austrittsbestätigung fertig.");
  l.click(d, LetterDialog::kStart);
  ASSERT_EQ(d.lastResult().written, 2) << "control rows";
}

int historyRows(const fs::path& table, const std::string& mitgnr) {
  int n = 0;
  ScriptedUi ui;
  data::DataSession session(Platform::system(), ui);
  auto a = session.env().open(table);
  if (!a.isOk()) return -1;
  for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip())
    if (trim((*a)->getText("MITGNR").valueOr("")) == mitgnr) ++n;
  return n;
}

TEST(LetterSession, ResignationsControlListAndLettersAsOnePdfWithConfirmationsHistoryAndSettings) {
  LetterSession l;
  auto& d = l.open();
  startResignations(l, d);

  // The control list of the run as PDF: only the two who leave.
  const fs::path list = l.s.out / "kontrolle.pdf";
  l.tick(d, LetterDialog::kExport);
  l.type(d, LetterDialog::kDatei, list.string());
  l.click(d, LetterDialog::kKontrollliste);
  ASSERT_EQ(l.waitReport(d), 0);
  const std::string listText = pdfText(list);
  EXPECT_NE(listText.find("Groß"), std::string::npos) << listText;
  EXPECT_NE(listText.find("Öztürk"), std::string::npos);
  EXPECT_EQ(listText.find("Müller"), std::string::npos);
  EXPECT_NE(listText.find("30,00"), std::string::npos);

  // The letters with history entries.
  const fs::path pdf = l.s.out / "briefe.pdf";
  l.type(d, LetterDialog::kTextBlock, "AU1");
  l.type(d, LetterDialog::kDatei, pdf.string());
  l.tick(d, LetterDialog::kHistorie);
  l.type(d, LetterDialog::kHistorieId, "0007");
  l.type(d, LetterDialog::kHistorieText, "Austritt bestätigt");
  l.ui().expectMessage("Briefe auf " + pdf.string() + " gespeichert.");
  l.click(d, LetterDialog::kBrief);
  ASSERT_TRUE(d.lastResult().ok()) << testing::PrintToString(l.ui().messageTexts());
  ASSERT_EQ(l.waitReport(d), 0);
  keepPdfPictures(pdf, "brief-austritt");
  EXPECT_EQ(pdfPages(pdf), 2);
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("Sehr geehrter Herr Groß,"), std::string::npos) << text;
  EXPECT_NE(text.find("Sehr geehrter Herr Öztürk,"), std::string::npos);
  EXPECT_NE(text.find("wir bestätigen Ihren Austritt zum 01.03.2026"), std::string::npos);
  EXPECT_NE(text.find("Bitte überweisen Sie noch 30,00"), std::string::npos) << text;
  size_t first = text.find("Bitte überweisen");
  EXPECT_EQ(text.find("Bitte überweisen", first + 1), std::string::npos);
  EXPECT_NE(text.find("Lindenweg 5 B"), std::string::npos) << "the address in the window";
  EXPECT_NE(text.find("Mitgliedsnummer: 1000004"), std::string::npos);

  // The confirmation date, the history entries and the remembered settings.
  EXPECT_EQ(storedOf(l.table("MITGLIED"), "KUEDATOK", "MITGNR", "1000003"), "20260302");
  EXPECT_EQ(storedOf(l.table("MITGLIED"), "KUEDATOK", "MITGNR", "1000004"), "20260302");
  EXPECT_EQ(storedOf(l.table("MITGLIED"), "KUEDATOK", "MITGNR", "1000001"), "");
  EXPECT_EQ(d.lastResult().historyEntries, 2u);
  EXPECT_EQ(storedOf(l.table("HISTORIE"), "ID", "MITGNR", "1000003"), "0007");
  EXPECT_EQ(storedOf(l.table("HISTORIE"), "BAUSTEIN", "MITGNR", "1000003"), "AU1");
  EXPECT_EQ(storedOf(l.table("HISTORIE"), "WERT", "MITGNR", "1000003"), "30.00");
  EXPECT_EQ(fieldOf(l.table("HISTORIE"), "BEMERKUNG", "MITGNR", "1000004"), "Austritt bestätigt");
  EXPECT_EQ(fieldOf(l.table("ZEVSTAM2"), "LAUST_NR"), "AU10000");
}

TEST(LetterSession, OnePdfPerMemberWithTheAddressInTheEnvelopeWindow) {
  LetterSession l;
  auto& d = l.open();
  startResignations(l, d);
  const fs::path folder = l.s.out / "pdf";
  fs::create_directories(folder);
  l.type(d, LetterDialog::kTextBlock, "AU1");
  l.tick(d, LetterDialog::kPdfJeMitglied);
  l.type(d, LetterDialog::kDatei, folder.string());
  l.ui().expectMessage("2 Erzeugte PDF-Dateien in >" + folder.string() + "<.");
  l.click(d, LetterDialog::kBrief);
  ASSERT_TRUE(d.lastResult().ok()) << testing::PrintToString(l.ui().messageTexts());
  ASSERT_EQ(d.lastResult().pdfs.size(), 2u);
  EXPECT_TRUE(fs::exists(folder / "1000003.PDF"));
  EXPECT_TRUE(fs::exists(folder / "1000004.PDF"));
  EXPECT_EQ(d.getText(LetterDialog::kZaehler3), "2");
  keepPdfPictures(folder / "1000003.PDF", "brief-1000003");

  // DIN 5008, form B: the address zone of the window lies 20 mm from the
  // left edge, 62.7 to 90 mm from the top; the return line above it.
  const std::vector<PdfWord> words = pdfWords(folder / "1000003.PDF");
  int inAddress = 0;
  for (const PdfWord& w : words) {
    if (w.page != 1) continue;
    if (w.text == "Herrn" || w.text == "Björn" || w.text == "Lindenweg" || w.text == "50667") {
      ++inAddress;
      if (w.text != "Björn" && w.text != "50667" && w.text != "Lindenweg") EXPECT_NEAR(w.x, 20, 0.5) << w.text;
      EXPECT_GE(w.y, 62.7) << w.text;
      EXPECT_LE(w.bottom, 90) << w.text;
      EXPECT_LE(w.right, 20 + 85) << w.text;
    }
  }
  EXPECT_EQ(inAddress, 4) << "every line of the address found once";
  EXPECT_EQ(pdfText(folder / "1000003.PDF").find("Öztürk"), std::string::npos) << "one member per file";
}

TEST(LetterSession, AMemberLockedByAnotherWorkstationIsNamedAndKeepsItsRecord) {
  LetterSession l;
  auto& d = l.open();
  startResignations(l, d);
  // The other workstation holds the record of 1000004 until told.
  uint32_t locked = 0;
  {
    ScriptedUi ui;
    data::DataSession session(Platform::system(), ui);
    auto a = session.env().open(l.table("MITGLIED"));
    ASSERT_TRUE(a.isOk());
    for (Status s = (*a)->goTop(); s.isOk() && !(*a)->eof(); s = (*a)->skip())
      if (trim((*a)->getText("MITGNR").valueOr("")) == "1000004") locked = (*a)->recNo();
  }
  ASSERT_GT(locked, 0u);
  test::OtherWorkstation other(l.table("MITGLIED"), test::OtherWorkstation::recordLock(locked));
  ASSERT_TRUE(other.holding());

  const fs::path pdf = l.s.out / "briefe.pdf";
  l.type(d, LetterDialog::kTextBlock, "AU1");
  l.tick(d, LetterDialog::kExport);
  l.type(d, LetterDialog::kDatei, pdf.string());
  l.ui().expectMessage("Mitglieds-Datensatz bereits gesperrt. Keine Bestätigung für Mitgl.-Nr. 1000004");
  l.ui().expectMessage("Briefe auf " + pdf.string() + " gespeichert.");
  l.click(d, LetterDialog::kBrief);
  other.release();

  ASSERT_TRUE(d.lastResult().ok());
  EXPECT_EQ(d.lastResult().notConfirmed, std::vector<std::string>{"1000004"});
  EXPECT_EQ(storedOf(l.table("MITGLIED"), "KUEDATOK", "MITGNR", "1000004"), "") << "nothing written without the lock";
  EXPECT_EQ(storedOf(l.table("MITGLIED"), "KUEDATOK", "MITGNR", "1000003"), "20260302");
  ASSERT_EQ(l.waitReport(d), 0);
  EXPECT_EQ(pdfPages(pdf), 2) << "the letter is still produced";
}

TEST(LetterSession, NothingIsWrittenBackWhenTheLettersCannotBeMade) {
  LetterSession l;
  auto& d = l.open();
  // Letters before a run, an unknown text block, a PDF folder that is missing.
  l.type(d, LetterDialog::kTextBlock, "AU1");
  l.ui().expectMessage("Keine Briefe vom Typ >Austrittsbestätigung< gefunden!");
  l.click(d, LetterDialog::kBrief);
  startResignations(l, d);
  l.type(d, LetterDialog::kTextBlock, "XY");
  l.ui().expectMessage("Unbekannter Textbaustein >XY<!");
  l.click(d, LetterDialog::kBrief);
  l.type(d, LetterDialog::kTextBlock, "AU1");
  l.tick(d, LetterDialog::kHistorie);
  l.type(d, LetterDialog::kHistorieId, "0007");
  l.tick(d, LetterDialog::kPdfJeMitglied);
  l.type(d, LetterDialog::kDatei, (l.s.out / "fehlt").string());
  l.ui().expectMessage("Der Ordner >" + (l.s.out / "fehlt").string() + "< existiert nicht.");
  l.click(d, LetterDialog::kBrief);
  // The runtime finds no layout: no PDF, and nothing is recorded.
  fs::create_directories(l.s.out / "pdf");
  l.type(d, LetterDialog::kDatei, (l.s.out / "pdf").string());
  fs::remove(l.s.w.data() / "BRIEFPDF.RRW");
  l.ui().expectMessage("PDF konnte nicht erzeugt werden.");
  l.click(d, LetterDialog::kBrief);
  EXPECT_FALSE(d.lastResult().ok());
  EXPECT_EQ(historyRows(l.table("HISTORIE"), "1000003"), 0);
  EXPECT_EQ(storedOf(l.table("MITGLIED"), "KUEDATOK", "MITGNR", "1000003"), "");
  EXPECT_EQ(fieldOf(l.table("ZEVSTAM2"), "LAUST_NR"), "");
}

TEST(LetterSession, SerialLettersOverAConditionLeaveOutMembersWhoHaveLeft) {
  LetterSession l;
  auto& d = l.open();
  l.tick(d, 1013);
  l.tick(d, LetterDialog::kEnde);
  d.selection().setCondition("ORT = \"Köln\"");
  l.ui().expectMessage("Kontrollliste Serienbrief fertig.");
  l.click(d, LetterDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok()) << testing::PrintToString(l.ui().messageTexts());
  // 1000001, 1000005, 1000006; 1000003 left yesterday.
  EXPECT_EQ(d.lastResult().written, 3);
  // Picked members instead, typed one by one: an unknown number and one
  // typed twice are refused at the entry.
  l.tick(d, LetterDialog::kEinzeln);
  l.pick(d, {"1000002"});
  l.ui().expectMessage("Mitgl.Nr. 1009999 unbekannt !");
  l.pick(d, {"1009999"});
  EXPECT_EQ(d.getText(LetterDialog::kNummern), "1009999") << "a refused number stays to be corrected";
  l.ui().expectMessage("Mitgl.Nr. 1000002 bereits erfasst !");
  l.pick(d, {"1000002", "1000004", "1000006"});
  EXPECT_EQ(d.getText(LetterDialog::kAnzahl), "3 Mitglieder erfasst");
  EXPECT_EQ(d.getText(LetterDialog::kNummern), "");
  // The browse shows the picked members marked; Space takes 1000004 out.
  fw::BrowseGrid* grid = d.browse(LetterDialog::kMitglieder);
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->multipleSelection());
  EXPECT_EQ(trim(grid->columnTitle(2)), "Name Mitglied");
  ASSERT_TRUE(l.toggleRow(d, LetterDialog::kMitglieder, "1000004"));
  EXPECT_EQ(d.pickedMembers(), (std::vector<std::string>{"1000002", "1000006"}));
  EXPECT_EQ(d.getText(LetterDialog::kAnzahl), "2 Mitglieder erfasst");
  // Space on an unmarked member marks it.
  ASSERT_TRUE(l.toggleRow(d, LetterDialog::kMitglieder, "1000005"));
  EXPECT_EQ(d.pickedMembers(), (std::vector<std::string>{"1000002", "1000006", "1000005"}));
  ASSERT_TRUE(l.toggleRow(d, LetterDialog::kMitglieder, "1000005"));
  l.ui().expectMessage("Kontrollliste Serienbrief fertig.");
  l.click(d, LetterDialog::kStart);
  EXPECT_EQ(d.lastResult().written, 2);
  EXPECT_EQ(storedOf(l.table("CTRLBRF"), "MITGNR", "MITGNR", "1000004"), "");
}

TEST(LetterSession, SerialLettersToTheMembersOfPickedReturnedDebits) {
  LetterSession l;
  // Three returned debits, two of them of member 1000001.
  appendRow(l.table("NONZAHL"), {{"MITGNR", "1000001"}, {"LSFACH", "A"}});
  appendRow(l.table("NONZAHL"), {{"MITGNR", "1000005"}, {"LSFACH", "A"}});
  appendRow(l.table("NONZAHL"), {{"MITGNR", "1000001"}, {"LSFACH", "B"}});
  auto& d = l.open();
  l.tick(d, 1013);
  l.tick(d, LetterDialog::kRueckLs);
  l.ui().expectMessage("Keine Mitglieds-Nr. Rück-LS erfasst !");
  l.click(d, LetterDialog::kStart);
  EXPECT_FALSE(d.lastResult().ok());
  fw::BrowseGrid* grid = d.browse(LetterDialog::kRueckListe);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rows().size(), 3u);
  EXPECT_EQ(trim(grid->columnTitle(4)), "Gebühr,");
  // The number typed shows the member's returned debit; Space picks it.
  l.type(d, LetterDialog::kRueckNummer, "1000005");
  ASSERT_GE(grid->currentRow(), 0);
  EXPECT_EQ(grid->rows()[static_cast<size_t>(grid->currentRow())].cells[0], "1000005");
  grid->userKey(fw::BrowseKey::Space);
  // Both debits of 1000001 picked: the member gets one letter.
  grid->userClick(0, true);
  grid->userClick(2, true);
  l.ui().expectMessage("Kontrollliste Serienbrief fertig.");
  l.click(d, LetterDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok()) << testing::PrintToString(l.ui().messageTexts());
  EXPECT_EQ(d.lastResult().written, 2);
  EXPECT_EQ(storedOf(l.table("CTRLBRF"), "MITGNR", "MITGNR", "1000005"), "1000005");
  EXPECT_EQ(storedOf(l.table("CTRLBRF"), "MITGNR", "MITGNR", "1000002"), "");
}

TEST(LetterSession, WithSeveralMandantsARunStopsWhenAMandantHasNoSepaRow) {
  LetterSession l;
  l.s.w.app().cMDT = {"1", "2"};
  auto& d = l.open();
  l.tick(d, 1013);
  l.tick(d, LetterDialog::kEinzeln);
  l.pick(d, {"1000001", "1000005"});
  l.ui().expectMessage("Keinen SEPA-Eintrag für Verein >1< gefunden.");
  l.click(d, LetterDialog::kStart);
  EXPECT_FALSE(d.lastResult().ok());
  EXPECT_EQ(storedOf(l.table("CTRLBRF"), "MITGNR", "MITGNR", "1000001"), "") << "no half run is left";
  // With the mandant's SEPA row the same run is made.
  appendRow(l.table("ZEVSEPA"), {{"NRINKASSO", "01"}, {"MDT", "1"}, {"ORTINKASSO", "Mieterverein"}});
  l.ui().expectMessage("Kontrollliste Serienbrief fertig.");
  l.click(d, LetterDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok()) << testing::PrintToString(l.ui().messageTexts());
  EXPECT_EQ(d.lastResult().written, 2);
}

TEST(LetterSession, TheMembersCollectedInThisProgramRunAreOfferedAsAlreadyPicked) {
  LetterSession l;
  // A direct-debit run named two members for the pre-notification.
  l.s.w.app().addToMemberPool({"1000005", "1000006"});
  auto& d = l.open();
  l.tick(d, 1013);
  l.tick(d, LetterDialog::kEinzeln);
  l.pick(d, {"1000001", "1000005"});
  l.tick(d, LetterDialog::kErfasste);
  EXPECT_EQ(d.pickedMembers(), (std::vector<std::string>{"1000001", "1000005", "1000006"}));
  EXPECT_EQ(d.getText(LetterDialog::kAnzahl), "3 Mitglieder erfasst");
  l.ui().expectMessage("Kontrollliste Serienbrief fertig.");
  l.click(d, LetterDialog::kStart);
  EXPECT_EQ(d.lastResult().written, 3);
  // The members picked here join the pool for the next dialog.
  EXPECT_EQ(l.s.w.app().memberPool(), (std::vector<std::string>{"1000005", "1000006", "1000001"}));
}

}  // namespace
}  // namespace zev::test
