// Whole sessions of a clerk with the "Listen" dialog on a new data set with
// members: a condition typed and counted, the member list as PDF through
// the real report runtime, the end-of-membership rule, the exchange files
// and the fee booking, every list layout printed.
#include <gtest/gtest.h>

#include "base/CodePage.h"
#include "lists/DmbRegistration.h"
#include "lists/EmaInquiry.h"
#include "lists/ExportText.h"
#include "ListSession.h"
#include "selection/SelectionIds.h"

namespace zev::test {
namespace {

namespace fs = std::filesystem;
using lists::MemberListDialog;
using Answer = fw::Answer;

TEST(MemberListSession, ConditionCountedThenListedAsPdfWithEveryMemberHeadersOnEveryPageAndExactSums) {
  auto members = sessionMembers(120);
  ListSession s(members);
  auto& d = s.open();
  // Members in Köln who owe dues, of those still members today.
  d.selection().setCondition("ORT = \"Köln\" .AND. OBTRG > 0");
  std::vector<Member> want;
  for (const auto& m : members)
    if (m.ort == "Köln" && m.obtrg.cents() > 0 && m.nr != "1000003") want.push_back(m);

  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.getText(MemberListDialog::kGefunden), std::to_string(want.size()));
  EXPECT_EQ(d.getText(MemberListDialog::kGelesen), std::to_string(members.size()));

  fs::path pdf = s.out / "mitglieder.pdf";
  s.tick(d, MemberListDialog::kOffen, true);
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, pdf.string());
  s.w.ui.answer(Answer::Ok, "Daten werden nach >" + pdf.string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  ASSERT_EQ(s.waitReport(d), 0);
  keepPdfPictures(pdf, "mitgliederliste");

  std::string text = pdfText(pdf);
  int pages = pdfPages(pdf);
  ASSERT_GE(pages, 3) << text;
  EXPECT_EQ(countOf(text, "Mitgl.-Nr."), pages) << "the column headers on every page";
  EXPECT_NE(text.find("Auswahl: ORT = \"Köln\" .AND. OBTRG > 0"), std::string::npos);
  EXPECT_NE(text.find("02.03.2026"), std::string::npos) << "print date";
  for (const auto& m : want) EXPECT_NE(text.find(m.nr), std::string::npos) << m.nr;
  for (const char* absent : {"1000002", "1000003", "1000004", "1000005"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  for (const char* umlaut : {"Müller", "Jürgen", "Böhm", "Hans-Jörg", "Hauptstraße 12a", "Köln", "Lößner", "Käthe"})
    EXPECT_NE(text.find(umlaut), std::string::npos) << umlaut;
  EXPECT_NE(text.find("Summe offene Beiträge"), std::string::npos);
  EXPECT_NE(text.find(germanAmount(openDues(want)) + " €"), std::string::npos) << germanAmount(openDues(want));
  // The members checked (still members, any place) stand beside the count.
  EXPECT_NE(text.find("von " + std::to_string(members.size() - 1) + " geprüften Mitgliedern"), std::string::npos);
}

TEST(MemberListSession, MemberWhoLeftYesterdayIsListedOnlyWithoutTheEndOfMembershipRule) {
  auto members = sessionMembers();
  ListSession s(members);
  auto& d = s.open();
  d.selection().setCondition("ORT = \"Köln\"");
  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.found, 3) << "1000001, 1000005, 1000006; 1000003 left yesterday";

  s.tick(d, MemberListDialog::kEnde, false);
  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.found, 4);

  // A member who leaves at the end of the year is still a member.
  d.selection().setCondition("ORT = \"Düsseldorf\"");
  s.tick(d, MemberListDialog::kEnde, true);
  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.found, 1);
}

TEST(MemberListSession, FaultyOrNonLogicalConditionStartsNothing) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  for (const char* bad : {"NAME", "ORT = \"Köln\" .AND. ORTX = 1", "OBTRG >"}) {
    d.selection().setCondition(bad);
    s.w.ui.expectMessage("Fehlerhafte Selektion, bitte Schreibweise überprüfen!");
    s.click(d, MemberListDialog::kZaehlen);
    EXPECT_EQ(d.lastResult().counters.read, 0) << bad;
  }
  d.selection().setCondition("ORT = \"Nirgendwo\"");
  s.w.ui.expectMessage("Keine Daten gefunden !!!");
  s.click(d, MemberListDialog::kZaehlen);
}

TEST(MemberListSession, EmailAddressesOfTheConditionsMembersAsAnsiCsv) {
  auto members = sessionMembers(3);
  ListSession s(members);
  auto& d = s.open();
  s.choose(d, 1014);
  d.selection().setCondition("OBTRG > 0 .OR. ORT = \"Düsseldorf\"");
  fs::path csv = s.out / "mailing.csv";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, csv.string());
  s.w.ui.expectMessage("Daten nach >" + csv.string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  // 1000003 left yesterday; 1000002, 1000005 and the extra members have no address.
  EXPECT_EQ(fileText(csv), lists::toAnsi("Name;E-Mail-Adresse\r\n"
                                         "Jürgen Müller;juergen.mueller@example.org\r\n"
                                         "Süleyman Öztürk;s.oeztuerk@example.org\r\n"));
  EXPECT_EQ(d.lastResult().counters.found, 2);
}

TEST(MemberListSession, EmaInquiriesAreBookedAndReExportKeepsUnansweredRowsAndDropsAnsweredOnes) {
  auto members = sessionMembers();
  ListSession s(members);
  auto& d = s.open();
  s.choose(d, 1012);
  d.selection().setCondition("ORT = \"München\" .OR. MITGNR = \"1000001\" .OR. MITGNR = \"1000003\"");
  s.tick(d, MemberListDialog::kMitAdresse2P, true);
  s.tick(d, MemberListDialog::kBuchen, true);
  d.userSetText(MemberListDialog::kGebuehrKz, "1");
  d.userSetText(MemberListDialog::kGrund, "04");
  d.userSetText(MemberListDialog::kGebuehr, "5,50");
  d.userSetText(MemberListDialog::kBuchDatum, "02.03.2026");
  fs::path file = s.out / "ema.csv";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, file.string());
  d.userSelect(MemberListDialog::kEmaFormat, 1);  // RISER
  s.w.ui.expectMessage("EMA-Daten auf >" + file.string() + "< gespeichert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  std::string first = codePageToUtf8(fileText(file), CodePage::Cp1252);
  EXPECT_EQ(first,
            "AKTENZEICHEN;NACHNAME;VORNAME;GESCHLECHT;GEBURTSDATUM;PLZ;ORT;STRASSE;HAUSNUMMER;HAUSNUMMERZUSATZ\r\n"
            "1000001;Müller;Jürgen;M;05.03.1961;50667;Köln;Hauptstraße;12;a\r\n"
            "1000002;Schäfer;Änne;W;;80331;München;Am Markt;;\r\n"
            "10000022P;Schäfer;Björn;M;01.07.1970;80331;München;Lindenweg;5;B\r\n"
            "1000003;Groß;Björn;M;;50667;Köln;Lindenweg;5;B\r\n");
  // One fee per member (not per second person), in the journal and the open fee.
  EXPECT_EQ(storedOf(s.w.table("MITGLIED"), "ONACHG1", "MITGNR", "1000001"), "5.50");
  EXPECT_EQ(storedOf(s.w.table("MITGLIED"), "NFKZ1", "MITGNR", "1000002"), "04");
  EXPECT_EQ(storedOf(s.w.table("MITGLIED"), "ONACHG1", "MITGNR", "1000005"), "0.00");
  EXPECT_EQ(storedOf(s.w.table("JOURNAL"), "SOLL", "MITGNR", "1000003"), "-5.50");
  EXPECT_EQ(storedOf(s.w.table("JOURNAL"), "BUCHART", "MITGNR", "1000003"), "03");
  EXPECT_EQ(fieldOf(s.w.table("JOURNAL"), "BUTEXT", "MITGNR", "1000003"), "EMA-Gebühr");

  // The office answers: 1000001 answered and taken over, 1000003 answered
  // but not yet taken over; 1000002 and its second person wait.
  setField(s.w.table("EMADISK"), "ERGEBNIS", "01", "MITGNR", "1000001");
  setField(s.w.table("EMADISK"), "OKAY", "J", "MITGNR", "1000001");
  setField(s.w.table("EMADISK"), "ERGEBNIS", "02", "MITGNR", "1000003");
  d.selection().setCondition("ORT = \"Düsseldorf\"");
  s.tick(d, MemberListDialog::kBuchen, false);
  s.w.ui.expectMessage("EMA-Daten auf >" + file.string() + "< gespeichert.");
  s.click(d, MemberListDialog::kStart);
  std::string second = codePageToUtf8(fileText(file), CodePage::Cp1252);
  EXPECT_EQ(second,
            "AKTENZEICHEN;NACHNAME;VORNAME;GESCHLECHT;GEBURTSDATUM;PLZ;ORT;STRASSE;HAUSNUMMER;HAUSNUMMERZUSATZ\r\n"
            "1000002;Schäfer;Änne;W;;80331;München;Am Markt;;\r\n"
            "10000022P;Schäfer;Björn;M;01.07.1970;80331;München;Lindenweg;5;B\r\n"
            "1000004;Öztürk;Süleyman;M;20.10.1980;40212;Düsseldorf;Königsallee;112;\r\n");
  EXPECT_EQ(storedOf(s.w.table("EMADISK"), "MITGNR", "MITGNR", "1000001"), "") << "taken over: gone";
  EXPECT_EQ(storedOf(s.w.table("EMADISK"), "ERGEBNIS", "MITGNR", "1000003"), "02") << "answer kept";
  EXPECT_EQ(storedOf(s.w.table("MITGLIED"), "ONACHG1", "MITGNR", "1000004"), "0.00") << "no booking asked";
}

TEST(MemberListSession, EmaBookingDateInTheFutureStopsBeforeAnything) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  s.choose(d, 1012);
  s.tick(d, MemberListDialog::kBuchen, true);
  d.userSetText(MemberListDialog::kGebuehr, "5,50");
  d.userSetText(MemberListDialog::kBuchDatum, "03.03.2026");
  s.tick(d, MemberListDialog::kExport, true);
  // The proposed name is still the pattern "*.CSV" of the program folder.
  EXPECT_NE(d.getText(MemberListDialog::kDatei).find("*.CSV"), std::string::npos);
  s.w.ui.expectMessage("Name Exportdatei fehlt.");
  s.click(d, MemberListDialog::kStart);
  EXPECT_FALSE(fs::exists(s.w.program() / "*.CSV"));
  d.userSetText(MemberListDialog::kDatei, (s.out / "ema.csv").string());
  s.w.ui.expectMessage("Buchungsdatum fehlt oder ist größer als das Tagesdatum!");
  s.click(d, MemberListDialog::kStart);
  EXPECT_FALSE(fs::exists(s.out / "ema.csv"));
  EXPECT_EQ(storedOf(s.w.table("MITGLIED"), "ONACHG1", "MITGNR", "1000001"), "0.00");
}

TEST(MemberListSession, LegalProtectionFileForTheUmbrellaAssociation) {
  auto members = sessionMembers();
  ListSession s(members);
  setField(s.w.table("ZEVSTAM2"), "DMBVNR", "47");
  auto& d = s.open();
  s.choose(d, 1013);
  d.selection().setCondition("");
  fs::path file = s.out / "DTAUS01";
  s.tick(d, MemberListDialog::kExport, true);
  d.userSetText(MemberListDialog::kDatei, file.string());
  // 1000006's insurance address has no postcode: the clerk goes on.
  s.w.ui.answer(Answer::No, "PLZ oder Ort fehlen, Mitgl.Nr.: 1000006");
  s.w.ui.expectMessage("Daten nach >" + file.string() + "< exportiert.");
  s.click(d, MemberListDialog::kStart);
  ASSERT_TRUE(d.lastResult().ok());
  std::string bytes = fileText(file);
  // 1000004's insurance ended before today's "Stichtag Ende RSV".
  ASSERT_EQ(countOf(bytes, "\r\n"), 2);
  EXPECT_EQ(bytes.substr(0, 12), "104701000001");
  EXPECT_NE(codePageToUtf8(bytes, CodePage::Cp1252).find("Müller, Jürgen"), std::string::npos);
  EXPECT_EQ(storedOf(s.w.table("DMBDISK"), "MITGNRORIG", "MITGNR", "1000006"), "1000006");

  // The clerk stops at the missing postcode: no file.
  fs::path other = s.out / "DTAUS02";
  d.userSetText(MemberListDialog::kDatei, other.string());
  s.w.ui.answer(Answer::Yes, "PLZ oder Ort fehlen, Mitgl.Nr.: 1000006");
  s.w.ui.expectMessage("Fehler in Rechtsschutzdaten, Keine Diskette erstellt!");
  s.click(d, MemberListDialog::kStart);
  EXPECT_FALSE(fs::exists(other));
}

TEST(MemberListSession, EveryListLayoutPrintsItsListAsPdf) {
  auto members = sessionMembers(8);
  ListSession s(members);
  auto& d = s.open();
  d.selection().setCondition("");
  struct Run {
    int radio;
    const char* expect;  // a text of the PDF
  } runs[] = {{1011, "Mitgliederliste"}, {1012, "EMA-Liste"},           {1013, "Rechtsschutzliste"},
              {1014, "juergen.mueller@example.org"}, {1015, "Hinweisliste"}, {1016, "Mitgliedshäufigkeit nach Orten"},
              {1017, "Liste 2. Person"}};
  for (const Run& r : runs) {
    s.choose(d, r.radio);
    fs::path pdf = s.out / ("liste" + std::to_string(r.radio) + ".pdf");
    s.tick(d, MemberListDialog::kExport, true);
    d.userSetText(MemberListDialog::kDatei, pdf.string());
    s.w.ui.answer(Answer::Ok, "Daten werden nach >");
    s.click(d, MemberListDialog::kStart);
    ASSERT_TRUE(d.lastResult().ok()) << r.radio;
    ASSERT_EQ(s.waitReport(d), 0) << r.radio;
    std::string text = pdfText(pdf);
    EXPECT_NE(text.find(r.expect), std::string::npos) << r.radio << "\n" << text;
    keepPdfPictures(pdf, "liste" + std::to_string(r.radio));
  }
}

}  // namespace
}  // namespace zev::test

namespace zev::test {
namespace {

TEST(MemberListSession, PickedMembersAndTheNotesListsOwnCondition) {
  ListSession s(sessionMembers());
  auto& d = s.open();
  s.choose(d, MemberListDialog::kErfasste);
  s.w.ui.expectMessage("Keine Mitglieds-Nr. erfasst!");
  s.click(d, MemberListDialog::kZaehlen);

  // A picked member deleted meanwhile is told and passed over; the
  // condition does not apply to picked members.
  d.selection().setCondition("ORT = \"Nirgendwo\"");
  d.userSetText(MemberListDialog::kNummern, "1000001, 1099999\n1000002");
  s.w.ui.expectMessage("Die Mitglieds-Nr. 1099999 wurde mittlerweile gelöscht!");
  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.found, 2);

  // The notes list's condition reads the note's own fields.
  s.choose(d, MemberListDialog::kLtSelektion);
  s.choose(d, 1015);
  d.selection().setCondition("VERWEIS = \"H-0001\" .AND. SURUECK = 0");
  s.w.ui.expectMessage("Zählen Hinweisliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.found, 1);
  d.selection().setCondition("VERWEIS = \"H-0002\"");
  s.w.ui.expectMessage("Keine Daten gefunden !!!");
  s.click(d, MemberListDialog::kZaehlen);

  // The list per postcode has no count.
  s.choose(d, 1016);
  EXPECT_FALSE(d.control(MemberListDialog::kZaehlen).enabled);
  // Options of other list types cannot be changed.
  for (int id : {MemberListDialog::kOffen, MemberListDialog::kGebuehr, MemberListDialog::kBuchDatum,
                 MemberListDialog::kRsvEnde, MemberListDialog::kJahr, MemberListDialog::kEmaFormat})
    EXPECT_FALSE(d.control(id).enabled) << id;
  s.choose(d, 1012);
  EXPECT_TRUE(d.control(MemberListDialog::kGebuehr).enabled);
  EXPECT_TRUE(d.control(MemberListDialog::kEmaFormat).enabled);
  EXPECT_FALSE(d.control(MemberListDialog::kRsvEnde).enabled);
}

}  // namespace
}  // namespace zev::test
