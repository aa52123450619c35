// A clerk keeps a member's other records from the member dialog: the
// second person with its telephone data, the member's telephone numbers, a
// separate mailing address, old and future addresses, an advice file with
// consultations and their print, and at the end deletes the member with
// everything that hangs on it. A future address whose date has come is the
// member's address after the next start.
#include <gtest/gtest.h>

#include "MemberDialogFixture.h"
#include "common/MemberTableFunctions.h"
#include "data/DataSession.h"
#include "framework/EditDialog.h"
#include "framework/BrowseGrid.h"
#include "framework/TableViewDialog.h"
#include "members/dialog/AdministratorDialog.h"
#include "members/dialog/AdviceFileDialog.h"
#include "members/dialog/AdviserDataDialog.h"
#include "members/dialog/ConsultationDialog.h"
#include "members/dialog/ConsultationPrint.h"
#include "members/dialog/ExtraAddressDialog.h"
#include "members/dialog/FutureAddressDialog.h"
#include "members/dialog/LandlordDialog.h"
#include "members/dialog/LegalAidDialog.h"
#include "members/dialog/LegalAidPrint.h"
#include "members/dialog/OldAddressDialog.h"
#include "members/dialog/SecondPersonDialog.h"
#include "members/dialog/StartTasks.h"
#include "members/dialog/TelephoneDialog.h"
#include "support/OtherWorkstation.h"
#include "support/PdfText.h"

namespace zev::test {
namespace {

using namespace members;
using M = MemberMasterDialog;

class MemberRecordsAtTheDesk : public MemberDialogAt {
 protected:
  void SetUp() override {
    auto tab = [&](const char* typ, const char* nr, const char* text) {
      appendRow(w.table("TABELLE"), {{"TYP", typ}, {"TABNR", nr}, {"TABTEXT", text}});
    };
    tab("RBST", "NO", "Beratungsstelle Nord");
    tab("RBRT", "KU", "Dr. Kunz");
    tab("RBGR", "MIET", "Mieterhöhung");
    tab("RBDK", "MV", "Mietvertrag");
    startAs("");
    clerk.newMember("1000001", "Weber", "Gisela");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
  }
  template <class D>
  D* dialogNamed(const std::string& name) {
    for (const auto& e : w.app().dialogRegistry())
      if (e.name == name) return dynamic_cast<D*>(w.app().dialog(e.hwnd));
    return nullptr;
  }
  void type(fw::Dialog* d, int id, const std::string& text) {
    d->userFocus(id);
    d->userSetText(id, text);
    clerk.deliver();
  }
  void command(fw::Dialog* d, int code) {
    w.app().postMessage(d->hwnd(), fw::WM_DLGACTION, code, 0);
    clerk.deliver();
  }
  void save(fw::Dialog* d, const std::function<void()>& after = {}) {
    w.ui.answer(fw::Answer::Yes, "speichern");
    if (after) after();
    command(d, fw::USR_SAVE);
  }
  void click(fw::Dialog* d, int id) {
    d->userClick(id);
    clerk.deliver();
  }
  std::vector<TableRow> rows(const std::string& table) { return rowsOf(w.table(table), "1000001"); }
  TableRow row(const std::string& table) {
    auto r = rows(table);
    return r.empty() ? TableRow{} : r.front();
  }
};

TEST_F(MemberRecordsAtTheDesk, ASecondPersonWithTelephoneDataAndASeparateAddress) {
  w.app().command(102);
  clerk.deliver();
  auto* p = dialogNamed<SecondPersonDialog>("DIALOG_12");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->captionText(), "Zweite Person zum Mitglied");
  command(p, fw::USR_NEW);
  ASSERT_EQ(p->mode(), 'N');
  // Proposed from the member.
  EXPECT_EQ(p->getText(SecondPersonDialog::kMitgnr), "1000001");
  EXPECT_EQ(p->getText(SecondPersonDialog::kName2), "Weber");
  EXPECT_EQ(p->getText(SecondPersonDialog::kStrasse2), "Lindenstraße 4");
  EXPECT_EQ(p->getText(SecondPersonDialog::kPlz2), "50667");
  type(p, SecondPersonDialog::kAnredkz, "1");
  type(p, SecondPersonDialog::kVname2, "Peter");
  type(p, SecondPersonDialog::kGebdat2, "02.02.1966");
  save(p);
  ASSERT_EQ(p->mode(), 'A');
  TableRow person = row("MIPERSON");
  EXPECT_EQ(person["VNAME2"], "Peter");
  EXPECT_EQ(person["ANREDE"], "Herrn");
  EXPECT_EQ(person["GEBDAT2"], "19660202");
  EXPECT_FALSE(person["SACHB"].empty());
  EXPECT_EQ(member("1000001")["PERS2"], "T");

  // A second one for the same member is refused.
  w.ui.expectMessage("bereits eine 2. Person");
  command(p, fw::USR_NEW);
  EXPECT_EQ(p->mode(), 'A');
  EXPECT_EQ(rows("MIPERSON").size(), 1u);

  // The second person's telephone data.
  click(p, SecondPersonDialog::kCmdTelefon);
  auto* t = dialogNamed<TelephoneDialog>("DIALOG_TELE2P");
  ASSERT_NE(t, nullptr);
  type(t, TelephoneDialog::kMobil, "0171 2345678");
  type(t, TelephoneDialog::kFarbeOrEmail, "peter.weber@example.org");
  type(t, TelephoneDialog::kLand, "d");
  click(t, fw::IDOK);
  EXPECT_EQ(dialogNamed<TelephoneDialog>("DIALOG_TELE2P"), nullptr);
  person = row("MIPERSON");
  EXPECT_EQ(person["HANDY2NR"], "0171 2345678");
  EXPECT_EQ(person["EMAIL2ADR"], "peter.weber@example.org");
  EXPECT_EQ(person["LAND2"], "D");

  // The member's own numbers, two taken into the telephone text.
  p->userClose();
  clerk.deliver();
  click(dlg, M::kCmdTelefon);
  auto* mt = dialogNamed<TelephoneDialog>("DIALOG_TELE");
  ASSERT_NE(mt, nullptr);
  EXPECT_EQ(mt->getText(TelephoneDialog::kNews), "N");  // blank shows "N"
  type(mt, TelephoneDialog::kPrivat, "0221 123456");
  type(mt, TelephoneDialog::kDienst, "0221 999");
  type(mt, TelephoneDialog::kMobil, "0172 111");
  mt->userSetCheck(TelephoneDialog::kTake1, true);
  mt->userSetCheck(TelephoneDialog::kTake4, true);
  type(mt, TelephoneDialog::kNews, "J");
  click(mt, fw::IDOK);
  TableRow m = member("1000001");
  EXPECT_EQ(m["TAKEIT"], "1001");
  EXPECT_EQ(m["TELEF"], "0221 123456  0172 111");
  EXPECT_EQ(m["VSNEWS"], "J");
  EXPECT_EQ(m["VSZEITUNG"], "N");
  EXPECT_EQ(clerk.text(M::kTelef), "0221 123456  0172 111");

  // A separate mailing address: new, with the member's names.
  click(dlg, M::kCmdVersand);
  auto* x = dialogNamed<ExtraAddressDialog>("EXTRA_ANSCHRIFT");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->captionText(), "Extra Adresse Mitgl.Nr.: 1000001");
  ASSERT_EQ(x->mode(), 'N');
  EXPECT_EQ(x->getText(ExtraAddressDialog::kName), "Weber");
  EXPECT_EQ(x->getText(ExtraAddressDialog::kVorname), "Gisela");
  type(x, ExtraAddressDialog::kAnredekz, "2");
  type(x, ExtraAddressDialog::kStrasse, "Postfach 10 20 30");
  // Without a town the address is incomplete.
  save(x, [&] { w.ui.expectMessage("Anschrift unvollständig!"); });
  ASSERT_EQ(x->mode(), 'N');
  type(x, ExtraAddressDialog::kPlz, "50667");
  type(x, ExtraAddressDialog::kOrt, "Köln");
  save(x);
  EXPECT_EQ(dialogNamed<ExtraAddressDialog>("EXTRA_ANSCHRIFT"), nullptr) << "closed after the save";
  TableRow extra = row("EXTRAADR");
  EXPECT_EQ(extra["STRASSE"], "Postfach 10 20 30");
  EXPECT_EQ(extra["ANREDE"], "Frau");
  EXPECT_EQ(extra["MNDTFOLGE"], "MG");
  // Opened again it changes that address.
  click(dlg, M::kCmdVersand);
  x = dialogNamed<ExtraAddressDialog>("EXTRA_ANSCHRIFT");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->mode(), 'E');
  EXPECT_EQ(x->getText(ExtraAddressDialog::kStrasse), "Postfach 10 20 30");
  command(x, fw::USR_CANCEL);
  x->userClose();
  clerk.deliver();
  EXPECT_EQ(rows("EXTRAADR").size(), 1u);
}

TEST_F(MemberRecordsAtTheDesk, DeletingTheSecondPersonWaitsForTheMemberRecord) {
  w.app().command(102);
  clerk.deliver();
  auto* p = dialogNamed<SecondPersonDialog>("DIALOG_12");
  ASSERT_NE(p, nullptr);
  command(p, fw::USR_NEW);
  type(p, SecondPersonDialog::kVname2, "Peter");
  save(p);
  ASSERT_EQ(member("1000001")["PERS2"], "T");
  {
    // A colleague holds the member record: the second person stays.
    OtherWorkstation other(w.table("MITGLIED"), OtherWorkstation::recordLock(1));
    ASSERT_TRUE(other.holding());
    w.ui.answer(fw::Answer::Yes, "löschen");
    command(p, fw::USR_DEL);
    EXPECT_EQ(rows("MIPERSON").size(), 1u);
    EXPECT_EQ(member("1000001")["PERS2"], "T");
  }
  w.ui.answer(fw::Answer::Yes, "löschen");
  command(p, fw::USR_DEL);
  EXPECT_TRUE(rows("MIPERSON").empty());
  EXPECT_EQ(member("1000001")["PERS2"], "F");
}

TEST_F(MemberRecordsAtTheDesk, TheSecondPersonOfAMemberWithACourtDunningApplication) {
  // The association copies second persons into the application on request.
  appendRow(w.table("MAHNB"), {{"MITGNR", "1000001"}, {"NAMEG1", "Weber"}});
  {
    xbase::WorkArea& m = *w.app().data().oMitglieder->area();
    ASSERT_TRUE(m.setOrder("IMITGNR").isOk());
    ASSERT_TRUE(*common::seekMemberNumber(m, "1000001"));
    ASSERT_TRUE(m.lockCurrent().isOk());
    ASSERT_TRUE(m.putLogical("MB", true).isOk());
    ASSERT_TRUE(m.commit().isOk());
    ASSERT_TRUE(m.unlockRecord(m.recNo()).isOk());
    xbase::WorkArea& z = *w.app().data().oZev->area();
    ASSERT_TRUE(z.goTop().isOk());
    ASSERT_TRUE(z.lockCurrent().isOk());
    ASSERT_TRUE(z.putText("UPD15", "J").isOk());
    ASSERT_TRUE(z.commit().isOk());
    ASSERT_TRUE(z.unlockRecord(z.recNo()).isOk());
  }
  w.app().command(102);
  clerk.deliver();
  auto* p = dialogNamed<SecondPersonDialog>("DIALOG_12");
  ASSERT_NE(p, nullptr);
  command(p, fw::USR_NEW);
  type(p, SecondPersonDialog::kVname2, "Peter");
  save(p, [&] { w.ui.answer(fw::Answer::Yes, "2.Antragsgegner"); });
  TableRow mb = row("MAHNB");
  EXPECT_EQ(mb["VNAMEG2"], "Peter");
  EXPECT_EQ(mb["NAMEG2"], "Weber");
  EXPECT_EQ(mb["STRG2"], "Lindenstraße 4");
  EXPECT_EQ(mb["NAMEG1"], "Weber");
}

TEST_F(MemberRecordsAtTheDesk, OldAndFutureAddresses) {
  click(dlg, 103);
  auto* o = dialogNamed<OldAddressDialog>("AOLD_M11");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->getText(OldAddressDialog::kStradr), "Lindenstraße 4");
  type(o, OldAddressDialog::kAdrdat, "");
  w.ui.expectMessage("Bitte geben Sie ein Datum ein !");
  click(o, OldAddressDialog::kSave);
  ASSERT_NE(dialogNamed<OldAddressDialog>("AOLD_M11"), nullptr);
  type(o, OldAddressDialog::kAdrdat, "15.02.2026");
  type(o, OldAddressDialog::kAdrgrund, "UM");
  click(o, OldAddressDialog::kSave);
  EXPECT_EQ(dialogNamed<OldAddressDialog>("AOLD_M11"), nullptr);
  TableRow old = row("ADROLD");
  EXPECT_EQ(old["ADRDAT"], "20260215");
  EXPECT_EQ(old["STRADR"], "Lindenstraße 4");
  EXPECT_EQ(member("1000001")["LEINZA"], "20260215");

  click(dlg, 102);
  auto* f = dialogNamed<FutureAddressDialog>("ANEW_M11");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->scheduled());
  EXPECT_TRUE(f->isChecked(FutureAddressDialog::kPers2));
  EXPECT_TRUE(f->isChecked(FutureAddressDialog::kRsv));
  w.ui.expectMessage("Bitte geben Sie ein gültiges Datum ein !");
  click(f, FutureAddressDialog::kSave);
  type(f, FutureAddressDialog::kWirksam, "01.04.2026");
  type(f, FutureAddressDialog::kStradr, "Domstraße 1");
  // An unknown postcode leaves the town empty.
  type(f, FutureAddressDialog::kOrtadr, "irgendwo");
  type(f, FutureAddressDialog::kPlzadr, "99999");
  EXPECT_EQ(f->getText(FutureAddressDialog::kOrtadr), "");
  type(f, FutureAddressDialog::kPlzadr, "50667");
  type(f, FutureAddressDialog::kOrtadr, "Köln");
  click(f, FutureAddressDialog::kSave);
  EXPECT_EQ(dialogNamed<FutureAddressDialog>("ANEW_M11"), nullptr);
  TableRow neu = row("ADRNEU");
  EXPECT_EQ(neu["WIRKSAM"], "20260401");
  EXPECT_EQ(neu["STRADR"], "Domstraße 1");
  EXPECT_EQ(neu["PERS2"], "T");
  // Scheduled: the window shows it again for a change.
  click(dlg, 102);
  f = dialogNamed<FutureAddressDialog>("ANEW_M11");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->scheduled());
  EXPECT_EQ(f->getText(FutureAddressDialog::kStradr), "Domstraße 1");
  click(f, fw::IDCANCEL);
  EXPECT_EQ(rows("ADRNEU").size(), 1u);
}

TEST_F(MemberRecordsAtTheDesk, AnAdviceCaseWithConsultationsAndItsPrint) {
  // The file in the register, mirrored in the member.
  w.app().command(105);
  clerk.deliver();
  auto* a = dialogNamed<AdviceFileDialog>("DIALOG_15");
  ASSERT_NE(a, nullptr);
  command(a, fw::USR_NEW);
  ASSERT_EQ(a->mode(), 'N');
  EXPECT_EQ(a->getText(AdviceFileDialog::kMitgnr), "1000001");
  EXPECT_EQ(a->getText(AdviceFileDialog::kAdrstrw), "Lindenstraße 4, 50667 Köln");
  EXPECT_EQ(a->getText(AdviceFileDialog::kAngelegt), "02.03.2026");
  save(a, [&] { w.ui.expectMessage("Aktenzeichen fehlt"); });
  ASSERT_EQ(a->mode(), 'N');
  type(a, AdviceFileDialog::kAktenz, "RB-2026-17");
  type(a, AdviceFileDialog::kRbname, "Dr. Kunz");
  type(a, AdviceFileDialog::kPgegner, "Wohnbau GmbH");
  type(a, AdviceFileDialog::kDoku1, "MV");
  EXPECT_EQ(a->getText(AdviceFileDialog::kDoku1Text), "Mietvertrag");
  a->userSetCheck(AdviceFileDialog::kOkay, true);
  save(a);
  ASSERT_EQ(a->mode(), 'A');
  TableRow file = row("RBRAKTE");
  EXPECT_EQ(file["AKTENZ"], "RB-2026-17");
  EXPECT_EQ(file["OKAY"], "J");
  EXPECT_EQ(file["DOKU1"], "MV");
  EXPECT_EQ(member("1000001")["AKTENZ"], "RB-2026-17");
  // Due for resubmission today: collected by "Wiedervorlage", chosen from the box.
  {
    ScriptedUi quiet;
    data::DataSession session(Platform::system(), quiet);
    auto t = session.env().open(w.table("RBRAKTE"));
    ASSERT_TRUE(t.isOk());
    ASSERT_TRUE((*t)->appendBlank().isOk());
    for (auto [f, v] : {std::pair{"MITGNR", "1000001"}, std::pair{"AKTENZ", "RB-2026-03"}, std::pair{"RBNAME", "Frau Roth"}})
      ASSERT_TRUE((*t)->putText(f, v).isOk());
    ASSERT_TRUE((*t)->putDate("WVORLAGE", Date::fromYmd(2026, 3, 2)).isOk());
    ASSERT_TRUE((*t)->commit().isOk());
  }
  click(a, AdviceFileDialog::kResubmissions);
  EXPECT_EQ(a->getText(AdviceFileDialog::kDue), "1 Akte zur Wiedervorlage heute");
  a->userSelect(AdviceFileDialog::kDue, 1);
  EXPECT_EQ(a->getText(AdviceFileDialog::kDue), "Frau Roth - 1000001 RB-2026-03 - 02.03.2026");
  clerk.deliver();
  EXPECT_EQ(a->getText(AdviceFileDialog::kAktenz), "RB-2026-03");
  a->userClose();
  clerk.deliver();

  // The consultations: a member without any opens in new mode; the second
  // takes office, adviser and date of the first.
  for (const char* remark : {"Mieterhöhung geprüft", "Widerspruch besprochen"}) {
    click(dlg, 109);
    auto* c = dialogNamed<ConsultationDialog>("BERATUNG_M11");
    ASSERT_NE(c, nullptr);
    if (c->mode() != 'N') command(c, fw::USR_NEW);
    ASSERT_EQ(c->mode(), 'N');
    if (rows("BERATUNG").empty()) {
      EXPECT_EQ(c->getText(ConsultationDialog::kBstelle), "");
      save(c, [&] { w.ui.expectMessage("Beratungsdatum fehlt!"); });
      ASSERT_EQ(c->mode(), 'N');
      type(c, ConsultationDialog::kBstelle, "NO");
      type(c, ConsultationDialog::kBeraterkz, "KU");
      type(c, ConsultationDialog::kBdatum, "27.02.2026");
    } else {
      EXPECT_EQ(c->getText(ConsultationDialog::kBstelle), "NO");
      EXPECT_EQ(c->getText(ConsultationDialog::kBeraterkz), "KU");
      EXPECT_EQ(c->getText(ConsultationDialog::kBdatum), "27.02.2026");
      type(c, ConsultationDialog::kBdatum, "02.03.2026");
    }
    EXPECT_EQ(c->getText(ConsultationDialog::kBerater), "Dr. Kunz");
    type(c, ConsultationDialog::kBgrund, "MIET");
    EXPECT_EQ(c->getText(ConsultationDialog::kBgrundText), "Mieterhöhung");
    type(c, ConsultationDialog::kBemerkung1, remark);
    save(c);
    ASSERT_EQ(c->mode(), 'A');
    c->userClose();
    clerk.deliver();
  }
  auto consultations = rows("BERATUNG");
  ASSERT_EQ(consultations.size(), 2u);
  for (const auto& r : consultations) {
    EXPECT_EQ(r["BERATER"], "Dr. Kunz");
    EXPECT_EQ(r["BGRUND"], "MIET");
    EXPECT_EQ(r["ANGELEGT"], "20260302");
    EXPECT_FALSE(r["IFELD"].empty());
  }
  // The later consultation sorts first.
  EXPECT_LT(consultations[1]["IFELD"], consultations[0]["IFELD"]);

  // The print: the member's header and both consultations, as a PDF.
  std::filesystem::copy_file(std::filesystem::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / "BERATUNG.RRW",
                             w.data() / "BERATUNG.RRW", std::filesystem::copy_options::overwrite_existing);
  output::ReportRunContext ctx(w.app().data().session());
  ctx.dataDir = w.data();
  ctx.workDir = w.data() / "druck";
  std::filesystem::create_directories(ctx.workDir);
  ctx.runtime = std::filesystem::absolute(programPath("zevreport"));
  ctx.windowFolder = w.data() / "fenster";
  ctx.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}, {"ZEV_REPORT_WINDOWS", ctx.windowFolder.string()}};
  ctx.cSb = "MU";
  ConsultationPrint print(ctx, w.app().data());
  const std::filesystem::path pdf = w.data() / "beratungen.pdf";
  ConsultationPrintRequest r;
  r.mitgnr = "1000001";
  r.association = "12";
  r.file = pdf.string();
  auto run = print.print(r);
  ASSERT_TRUE(run.isOk()) << run.status().message();
  ASSERT_GT(run->pid, 0);
  auto rc = Platform::system().waitProcess(run->pid);
  ASSERT_TRUE(rc.isOk());
  ASSERT_EQ(*rc, 0);
  keepPdfPictures(pdf, "member-records-consultations");
  const std::string text = pdfText(pdf);
  for (const char* expected : {"Beratungen", "1000001", "Weber, Gisela", "27.02.2026", "02.03.2026", "Dr. Kunz",
                               "Mieterhöhung geprüft", "Widerspruch besprochen", "Anzahl Beratungen"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(pdfPages(pdf), 1);
}

// The program starts on 02.03.2026 with three scheduled address changes:
// one due since yesterday (second person, insurance and the court-dunning
// respondent follow), one due next month, one of a member no longer there.
TEST_F(MemberDialogAt, TheStartAppliesTheAddressChangesThatHaveComeDue) {
  const auto addMember = [&](const char* nr, const char* name, bool mb) {
    appendRow(w.table("MITGLIED"), {{"MITGNR", nr}, {"NAME", name}, {"VNAME", "Eva"}, {"STRASSE", "Alte Gasse 1"},
                                    {"ZUADRESSE", "Hinterhaus"}, {"PLZ", "50667"}, {"ORT", "Köln"},
                                    {"TELEF", "0221 111"}, {"MB", mb ? "T" : "F"}});
  };
  addMember("1000001", "Albers", true);
  addMember("1000002", "Brandt", false);
  appendRow(w.table("MIPERSON"), {{"MITGNR", "1000001"}, {"NAME2", "Albers"}, {"STRASSE2", "Alte Gasse 1"},
                                  {"PLZ2", "50667"}, {"ORT2", "Köln"}});
  appendRow(w.table("RECHTSCH"), {{"MITGNR", "1000001"}, {"PKL", "01"}, {"RSVSTR", "Alte Gasse 1"},
                                  {"RSVPLZ", "50667"}, {"RSVORT", "Köln"}});
  appendRow(w.table("MAHNB"), {{"MITGNR", "1000001"}, {"STRG1", "Alte Gasse 1"}, {"PLZG1", "50667"},
                               {"ORTG1", "Köln"}});
  const auto change = [&](const char* nr, const char* date, const char* street) {
    appendRow(w.table("ADRNEU"), {{"MITGNR", nr}, {"WIRKSAM", date}, {"PERS2", "T"}, {"RSV", "T"},
                                  {"STRADR", street}, {"ZUADR", ""}, {"PLZADR", "53111"}, {"ALORT", "05314000"},
                                  {"ORTADR", "Bonn"}, {"TELFAX", "0228 222"}, {"EMAILADR", "eva@example.org"}});
  };
  change("1000001", "20260301", "Rheinweg 5");
  change("1000002", "20260401", "Poststraße 9");
  change("1000099", "20260101", "Nirgendwo 1");
  w.startTasks = members::runMemberStartTasks;
  startAs("");

  TableRow a = member("1000001");
  EXPECT_EQ(a["STRASSE"], "Rheinweg 5");
  EXPECT_EQ(a["ZUADRESSE"], "");
  EXPECT_EQ(a["PLZ"], "53111");
  EXPECT_EQ(a["ALORT"], "05314000");
  EXPECT_EQ(a["ORT"], "Bonn");
  EXPECT_EQ(a["LEINZA"], "20260301");
  EXPECT_EQ(a["TELEF"], "0228 222");
  EXPECT_EQ(a["EMAILADR"], "eva@example.org");
  auto old = rowsOf(w.table("ADROLD"), "1000001");
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0]["ADRDAT"], "20260301");
  EXPECT_EQ(old[0]["STRADR"], "Alte Gasse 1");
  EXPECT_EQ(old[0]["ZUADR"], "Hinterhaus");
  EXPECT_EQ(old[0]["ORTADR"], "Köln");
  EXPECT_EQ(rowsOf(w.table("MIPERSON"), "1000001")[0]["STRASSE2"], "Rheinweg 5");
  EXPECT_EQ(rowsOf(w.table("MIPERSON"), "1000001")[0]["ALORT2"], "05314000");
  EXPECT_EQ(rowsOf(w.table("RECHTSCH"), "1000001")[0]["RSVORT"], "Bonn");
  EXPECT_EQ(rowsOf(w.table("MAHNB"), "1000001")[0]["STRG1"], "Rheinweg 5");
  EXPECT_TRUE(rowsOf(w.table("ADRNEU"), "1000001").empty()) << "applied and gone";
  // Not yet due: waits; the member of the third row is gone, and so is the row.
  EXPECT_EQ(member("1000002")["STRASSE"], "Alte Gasse 1");
  EXPECT_EQ(rowsOf(w.table("ADRNEU"), "1000002").size(), 1u);
  EXPECT_TRUE(rowsOf(w.table("ADROLD"), "1000002").empty());
  EXPECT_TRUE(rowsOf(w.table("ADRNEU"), "1000099").empty());
}

TEST_F(MemberRecordsAtTheDesk, TheAdvisersDataAsAuthorOfDocuments) {
  appendRow(w.table("BERATER"), {{"AUTOR", "Dr. Kunz"}, {"AUTORTELEF", "0221 100"}});
  auto advisers = [&] {
    std::vector<TableRow> live;
    for (auto& r : readTable(w.table("BERATER")))
      if (!r.deleted) live.push_back(r);
    return live;
  };
  // The adviser chosen is changed at once.
  auto* b = w.app().open<AdviserDataDialog>(nullptr, std::string("Dr. Kunz"));
  ASSERT_NE(b, nullptr);
  clerk.deliver();
  EXPECT_EQ(b->captionText(), "Beraterdaten");
  ASSERT_EQ(b->mode(), 'E');
  EXPECT_EQ(std::string(trim(b->getText(AdviserDataDialog::kTelefon))), "0221 100");
  type(b, AdviserDataDialog::kSprechzeit, "mo-fr 9-12 Uhr");
  type(b, AdviserDataDialog::kDiktatz, "Ku");
  save(b);
  ASSERT_EQ(b->mode(), 'A');
  auto rows = advisers();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["SPRECHZEIT"], "Mo-fr 9-12 Uhr");
  EXPECT_EQ(rows[0]["DIKTATZ"], "Ku");
  EXPECT_EQ(rows[0]["GUELTIG"], "20260302");
  EXPECT_FALSE(rows[0]["SACHB"].empty());
  click(b, fw::IDCANCEL);

  // One not yet stored is entered under the name given; a name taken is refused.
  b = w.app().open<AdviserDataDialog>(nullptr, std::string("Frau Özdemir"));
  ASSERT_NE(b, nullptr);
  clerk.deliver();
  ASSERT_EQ(b->mode(), 'N');
  EXPECT_EQ(std::string(trim(b->getText(AdviserDataDialog::kAutor))), "Frau Özdemir");
  type(b, AdviserDataDialog::kAutor, "Dr. Kunz");
  save(b, [&] { w.ui.expectMessage("Berater >Dr. Kunz< ist bereits gespeichert."); });
  ASSERT_EQ(b->mode(), 'N');
  type(b, AdviserDataDialog::kAutor, "Frau Özdemir");
  type(b, AdviserDataDialog::kEmail, "oezdemir@mieterverein.example");
  save(b);
  ASSERT_EQ(b->mode(), 'A');
  rows = advisers();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]["AUTOR"], "Frau Özdemir");
  EXPECT_EQ(rows[1]["AUTOREMAIL"], "oezdemir@mieterverein.example");
  click(b, fw::IDCANCEL);
}

TEST_F(MemberRecordsAtTheDesk, ACodeChosenFromItsListBringsItsText) {
  w.app().command(105);
  clerk.deliver();
  auto* a = dialogNamed<AdviceFileDialog>("DIALOG_15");
  ASSERT_NE(a, nullptr);
  command(a, fw::USR_NEW);
  ASSERT_EQ(a->mode(), 'N');
  // The reasons of a dispute: the list beside the first reason.
  click(a, 1102);
  fw::TableViewDialog* view = nullptr;
  for (const auto& e : w.app().dialogRegistry())
    if (auto* v = dynamic_cast<fw::TableViewDialog*>(w.app().dialog(e.hwnd))) view = v;
  ASSERT_NE(view, nullptr);
  // Only the reasons: the five of a new data set and the one added here.
  const auto& rows = view->grid()->rows();
  ASSERT_EQ(rows.size(), 6u);
  int kaution = -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (trim(rows[i].cells[0]) == "KAUT") kaution = static_cast<int>(i);
  ASSERT_GE(kaution, 0);
  view->grid()->userDoubleClick(kaution, 0);
  clerk.deliver();
  // The whole four-character code, not its first two characters.
  EXPECT_EQ(std::string(trim(a->getText(AdviceFileDialog::kStreit1))), "KAUT");
  EXPECT_EQ(a->getText(AdviceFileDialog::kStreit1Text), "Kaution");
  command(a, fw::USR_CANCEL);
}

TEST_F(MemberRecordsAtTheDesk, EveryTownButtonTakesThePostcodeChosenWithItsTown) {
  appendRow(w.table("ADRNEU"), {{"MITGNR", "1000001"}, {"STRADR", "Domstraße 1"}, {"PLZADR", "50667"}});
  struct Case {
    const char* window;
    std::function<fw::Dialog*()> open;
    int pick, plz, ort;
  };
  auto editing = [&](fw::Dialog* d) {
    if (d) command(d, fw::USR_NEW);
    return d;
  };
  fw::Dialog* landlords = nullptr;
  const Case cases[] = {
      {"second person",
       [&] {
         w.app().command(102);
         clerk.deliver();
         return editing(dialogNamed<SecondPersonDialog>("DIALOG_12"));
       },
       SecondPersonDialog::kTownPick, SecondPersonDialog::kPlz2, SecondPersonDialog::kOrt2},
      {"future address",
       [&] {
         click(dlg, 102);
         return dialogNamed<FutureAddressDialog>("ANEW_M11");
       },
       FutureAddressDialog::kTownPick, FutureAddressDialog::kPlzadr, FutureAddressDialog::kOrtadr},
      {"landlord",
       [&] {
         w.app().command(107);
         clerk.deliver();
         return landlords = editing(dialogNamed<LandlordDialog>("DIALOG_17"));
       },
       LandlordDialog::kTownPick, LandlordDialog::kPlz, LandlordDialog::kOrt},
      {"administrator",
       [&] {
         fw::Dialog* d = w.app().open<AdministratorDialog>(landlords, 'N', 0);
         clerk.deliver();
         return d;
       },
       AdministratorDialog::kTownPick, AdministratorDialog::kPlz, AdministratorDialog::kOrt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    fw::Dialog* d = c.open();
    ASSERT_NE(d, nullptr);
    // The list opens at the first postcode beginning with what is typed.
    type(d, c.plz, "53");
    click(d, c.pick);
    EXPECT_EQ(takeLookupRow(), "53002");
    EXPECT_EQ(std::string(trim(d->getText(c.plz))), "53002");
    EXPECT_EQ(std::string(trim(d->getText(c.ort))), "Bonn");
    const auto h = d->hwnd();
    if (auto* e = dynamic_cast<fw::EditDialog*>(d); e && e->isEditing()) command(d, fw::USR_CANCEL);
    // The landlords stay open for their administrator.
    if (d != landlords && w.app().dialog(h)) {
      d->userClose();
      clerk.deliver();
    }
  }
  if (landlords) {
    landlords->userClose();
    clerk.deliver();
  }
  // Nothing of it was saved.
  EXPECT_TRUE(rows("MIPERSON").empty());
  EXPECT_EQ(row("ADRNEU")["PLZADR"], "50667");

  // The future address shows the scheduled changes from the member on.
  click(dlg, 102);
  auto* f = dialogNamed<FutureAddressDialog>("ANEW_M11");
  ASSERT_NE(f, nullptr);
  click(f, FutureAddressDialog::kScheduled);
  auto* scheduled = dynamic_cast<fw::TableViewDialog*>(w.app().slotDialog(1));
  ASSERT_NE(scheduled, nullptr);
  EXPECT_EQ(scheduled->typeNumber(), 20);
  EXPECT_EQ(takeLookupRow(), "1000001");
  click(f, fw::IDCANCEL);

  // The member's colour reference is the number of a colour rule.
  for (const char* nr : {"05", "07"})
    appendRow(w.table("FARBEN"), {{"LFDNR", nr}, {"ID", "1049"}, {"FARBWERT", "255"}, {"BEDINGUNG", "SUMOBG > 0"}});
  click(dlg, M::kCmdTelefon);
  auto* t = dialogNamed<TelephoneDialog>("DIALOG_TELE");
  ASSERT_NE(t, nullptr);
  type(t, TelephoneDialog::kFarbeOrEmail, "06");
  click(t, TelephoneDialog::kFarbePick);
  EXPECT_EQ(takeLookupRow(), "07");
  click(t, fw::IDOK);
  EXPECT_EQ(member("1000001")["FARBENREF"], "07");
}

TEST_F(MemberRecordsAtTheDesk, TheMemberDeletedLeavesNoneOfItsRecords) {
  for (const char* t : {"MIPERSON", "ADRNEU", "ADROLD", "EXTRAADR", "RBRAKTE", "BERATUNG", "BEIHILFE"})
    appendRow(w.table(t), {{"MITGNR", "1000001"}});
  w.ui.answer(fw::Answer::Yes, "löschen");
  clerk.command(fw::USR_DEL);
  for (const char* t : {"MITGLIED", "MIPERSON", "ADRNEU", "ADROLD", "EXTRAADR", "RBRAKTE", "BERATUNG", "BEIHILFE"})
    EXPECT_TRUE(rows(t).empty()) << t;
}

// The association that keeps legal-aid proceedings instead of advice files.
class LegalAidAtTheDesk : public MemberRecordsAtTheDesk {
 protected:
  void SetUp() override {
    startAs("24");
    clerk.newMember("1000001", "Weber", "Gisela");
    clerk.save();
    ASSERT_EQ(dlg->mode(), 'A');
  }
  void newProceeding(LegalAidDialog* l, const std::string& expectedNumber, const std::string& kind) {
    command(l, fw::USR_NEW);
    ASSERT_EQ(l->mode(), 'N');
    EXPECT_EQ(std::string(trim(l->getText(LegalAidDialog::kVerfnr))), expectedNumber);
    EXPECT_EQ(l->getText(LegalAidDialog::kEingangd), "02.03.2026");
    type(l, LegalAidDialog::kVerfart, kind);
    type(l, LegalAidDialog::kFremdAnw, "100,00");
    type(l, LegalAidDialog::kGericht, "20,50");
    save(l);
    ASSERT_EQ(l->mode(), 'A');
  }
};

TEST_F(LegalAidAtTheDesk, ProceedingsAreNumberedAfterTheHighestAndCountedInTheMember) {
  w.app().command(105);
  clerk.deliver();
  auto* l = dialogNamed<LegalAidDialog>("BEIHILFE_15");
  ASSERT_NE(l, nullptr) << "the legal-aid register instead of the file register";
  EXPECT_EQ(dialogNamed<AdviceFileDialog>("DIALOG_15"), nullptr);
  newProceeding(l, "1", "Mieterhöhung");
  newProceeding(l, "2", "Kündigung");
  newProceeding(l, "3", "Nebenkosten");
  auto all = rows("BEIHILFE");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]["GESAMTKOST"], "120.50");
  EXPECT_EQ(member("1000001")["AKTENZ"], "3");
  // The second proceeding deleted: two are left, the next is number 4.
  w.ui.answer(fw::Answer::Yes, "löschen");
  int64_t second = 0;
  {
    auto rowsNow = readTable(w.table("BEIHILFE"));
    for (size_t i = 0; i < rowsNow.size(); ++i)
      if (rowsNow[i]["VERFNR"] == "2") second = static_cast<int64_t>(i + 1);
  }
  ASSERT_GT(second, 0);
  w.app().postMessage(l->hwnd(), fw::WM_DLGACTION, fw::USR_GOTO, fw::EditDialog::gotoParam(second));
  clerk.deliver();
  ASSERT_EQ(std::string(trim(l->getText(LegalAidDialog::kVerfnr))), "2");
  command(l, fw::USR_DEL);
  EXPECT_EQ(rows("BEIHILFE").size(), 2u);
  EXPECT_EQ(member("1000001")["AKTENZ"], "2");
  newProceeding(l, "4", "Mängel");
  EXPECT_EQ(member("1000001")["AKTENZ"], "3");
}

TEST_F(LegalAidAtTheDesk, TheProceedingsOfAMemberAndTheCostsPrinted) {
  w.app().command(105);
  clerk.deliver();
  auto* l = dialogNamed<LegalAidDialog>("BEIHILFE_15");
  ASSERT_NE(l, nullptr);
  newProceeding(l, "1", "Mieterhöhung");
  newProceeding(l, "2", "Kündigung wegen Eigenbedarf");
  // Another member's proceeding is in the costs, not in Weber's list.
  appendRow(w.table("MITGLIED"), {{"MITGNR", "1000002"}, {"NAME", "Brandt"}, {"VNAME", "Otto"}});
  appendRow(w.table("BEIHILFE"), {{"MITGNR", "1000002"}, {"VERFNR", " 1"}, {"VERFART", "Nebenkostenabrechnung"},
                                  {"EINGANGD", "20260115"}, {"GESAMTKOST", "300.00"}});
  for (const char* layout : {"RBHILFE.RRW", "RBKOSTEN.RRW"})
    std::filesystem::copy_file(std::filesystem::path(ZEV_SOURCE_DIR) / "datasets" / "reports" / layout,
                               w.data() / layout, std::filesystem::copy_options::overwrite_existing);
  output::ReportRunContext ctx(w.app().data().session());
  ctx.dataDir = w.data();
  ctx.workDir = w.data() / "druck";
  std::filesystem::create_directories(ctx.workDir);
  ctx.runtime = std::filesystem::absolute(programPath("zevreport"));
  ctx.windowFolder = w.data() / "fenster";
  ctx.runtimeEnvironment = {{"QT_QPA_PLATFORM", "offscreen"}, {"ZEV_REPORT_WINDOWS", ctx.windowFolder.string()}};
  ctx.cSb = "MU";
  struct Case {
    LegalAidPrint::Kind kind;
    const char* file;
    std::vector<const char*> shown, notShown;
  } cases[] = {
      {LegalAidPrint::Kind::Member, "verfahren", {"Rechtsbeihilfe", "1000001", "Weber, Gisela", "Lindenstraße 4",
       "Mieterhöhung", "Kündigung wegen Eigenbedarf", "02.03.2026", "241,00", "Anzahl Verfahren"},
       {"Brandt", "Nebenkostenabrechnung"}},
      {LegalAidPrint::Kind::Costs, "kosten", {"Rechtsbeihilfe, Kosten", "Weber, Gisela", "Brandt, Otto",
       "Nebenkostenabrechnung", "200,00", "41,00", "541,00"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path pdf = w.data() / (std::string(c.file) + ".pdf");
    LegalAidPrint::Request r;
    r.kind = c.kind;
    r.mitgnr = "1000001";
    r.association = "24";
    r.file = pdf.string();
    auto run = LegalAidPrint(ctx, w.app().data()).print(r);
    ASSERT_TRUE(run.isOk()) << run.status().message();
    ASSERT_GT(run->pid, 0);
    auto rc = Platform::system().waitProcess(run->pid);
    ASSERT_TRUE(rc.isOk());
    ASSERT_EQ(*rc, 0);
    keepPdfPictures(pdf, std::string("member-records-beihilfe-") + c.file);
    const std::string text = pdfText(pdf);
    for (const char* expected : c.shown) EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    for (const char* absent : c.notShown) EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    EXPECT_EQ(pdfPages(pdf), 1);
  }
}

}  // namespace
}  // namespace zev::test
