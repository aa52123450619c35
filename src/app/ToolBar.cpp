#include "app/ToolBar.h"

#include "common/Commands.h"
#include "data/AssociationVariant.h"
#include "framework/Messages.h"

namespace zev::app {

ToolBar ToolBar::build(const ToolBarOptions& o) {
  ToolBar tb;
  auto add = [&](std::string up, std::string pressed, int command, std::string title, std::string text,
                 bool enabled, bool separatorBefore = false) {
    ToolButton b;
    b.number = static_cast<int>(tb.buttons_.size()) + 1;
    b.bitmapUp = std::move(up);
    b.bitmapPressed = std::move(pressed);
    b.command = command;
    b.hintTitle = std::move(title);
    b.hintText = std::move(text);
    b.enabled = enabled;
    b.separatorBefore = separatorBefore;
    tb.buttons_.push_back(std::move(b));
  };
  add("BU_ADR_U", "BU_ADR_P", cmd::kMemberMaster, "Mitglieder", "Dialog für Mitgliedsstammdaten aufrufen", true);
  add("BU_2PERS_U", "BU_2PERS_P", cmd::kSecondPerson, "2. Person", "2. Person zum Mitglied aufrufen", false);
  add("BU_LSBANK_U", "BU_LSBANK_P", cmd::kDebitAccounts, "Kontodaten Lastschrift", "Lastschriftdaten pflegen", false);
  add("BU_RS_U", "BU_RS_P", cmd::kLegalInsurance, "Rechtschutz ", "Rechtsschutzdaten pflegen", false);
  if (data::AssociationVariant(o.cVnr).keepsLegalAidRegister())
    add("BU_RB_U", "BU_RB_P", cmd::kAdviceRegister, "Rechtsbeihilfe", " ", false);
  else
    add("BU_RB_U", "BU_RB_P", cmd::kAdviceRegister, "Aktenregister RB", "Daten zum Aktenregister für Rechtsberater pflegen", false);
  add("BU_HINWEIS_U", "BU_HINWEIS_P", cmd::kMemberNotes, "Hinweis, Verweis", "Hinweise für >faule< Kunden", false);
  if (o.lMieter)
    add("BU_HAUS_U", "BU_HAUS_P", cmd::kLandlords, "Vermieter und Mietobjekte", "Vermieter, Mietobjekte je Vermieter pflegen",
        false);
  else
    add("BU_HAUS_U", "BU_HAUS_P", cmd::kLandlords, "Eigentumsobjekte, Anwesen", "Eigentumsobjekte pflegen", false);
  add("BU_MB_U", "BU_MB_P", cmd::kCourtOrders, "Mahnbescheide.", "Mahnbescheide erstellen, drucken, Diskette.", false);
  add("BU_BOF_U", "BU_BOF_P", fw::USR_TOP, "Datenbank Anfang", "An den Anfang der Datenbank gehen", true, true);
  add("BU_BACK_U", "BU_BACK_P", fw::USR_PREV, "Zurück", "Einen Datensatz zurückgehen", true);
  add("BU_FORWARD_U", "BU_FORWARD_P", fw::USR_NEXT, "Vorwärts", "Einen Datensatz vorwärtsgehen", true);
  add("BU_EOF_U", "BU_EOF_P", fw::USR_BOTTOM, "Datenbank Ende", "An das Ende der Datenbank gehen", true);
  if (o.lMieter)
    add("BU_VEREIN_U", "BU_VEREIN_P", cmd::kAssociationData, "Stammdaten Verein", "Vereinsstammdaten, Festlegungen Programm, ...",
        false, true);
  else
    add("BU_VUD_U", "BU_VUD_P", cmd::kAssociationData, "Stammdaten Verein", "Vereinsstammdaten, Festlegungen Programm, ...", false,
        true);
  add("BU_LS_U", "BU_LS_P", cmd::kDirectDebits, "Lastschriften", "Lastschriften, Rücklastschriften, Buchungslauf", false, true);
  add("BU_MAHN_U", "BU_MAHN_P", cmd::kDunning, "Mahnungen / Rechnungen.", "Mahnungen, Rechnungen erstellen und drucken.",
      false);
  add("BU_BRIEF_U", "BU_BRIEF_P", cmd::kLetters, "Briefe schreiben", "Austrittsbestätigung, Kündigung, Serienbrief.", false);
  add("BU_ZEBU_U", "BU_ZEBU_P", cmd::kPostalDispatch, "Zeitungsversand, Etiketten",
      "Zeitungsversand mit Zeitungsbunde (ZEBU), Etiketten drucken.", false);
  add("BU_LIST_U", "BU_LIST_P", cmd::kMemberLists, "Mitgliedslisten",
      "Mitglieds-, EMA-, Rechtsschutz-, Hinweis-, Email-Liste, Diskette für RSV.", false);
  add("BU_EXPORT_U", "BU_EXPORT_P", cmd::kDataExport, "Export Daten", "Datenexport für WORD-Serienbriefe u.a. Zwecke ", false);
  add("BU_STATISTK_U", "BU_STATISTK_P", cmd::kStatistics, "Mitgliedsstatistik", "Monatl. Statistik erstellen und drucken.", false);
  add("BU_TC_U", "BU_TC_P", cmd::kAppointments, "Time Control", "Time Control aufrufen", true, true);
  add("BM_ARCHIV_U", "BM_ARCHIV_P", cmd::kArchive, "Elektronisches Archiv", "Elektronisches Archiv aufrufen", true, true);
  if (o.lScannButton)
    add("SCANNER_U", "SCANNER_P", cmd::kScanning, "Scannen", "Scanndialog fürs DokuBitArchiv aufrufen", true);
  add("BU_ADR_END_U", "BU_ADR_END_P", kSysClose, "Ende", "ZEV4WIN Programm beenden", true, true);
  return tb;
}

ToolButton* ToolBar::button(int number) {
  if (number < 1 || number > count()) return nullptr;
  return &buttons_[static_cast<size_t>(number - 1)];
}

const ToolButton* ToolBar::button(int number) const { return const_cast<ToolBar*>(this)->button(number); }

bool ToolBar::enableToolBar(bool lEnable, int nFrom, int nTo) {
  for (int n = nFrom; n <= nTo; ++n)
    if (ToolButton* b = button(n)) b->enabled = lEnable;
  return !lEnable;
}

bool ToolBar::isEnabled(int number) const {
  const ToolButton* b = button(number);
  return b && b->isEnabled();
}

void ToolBar::setUnavailable(int command, const std::string& why) {
  for (auto& b : buttons_)
    if (b.command == command) {
      b.available = false;
      b.whyUnavailable = why;
    }
}

std::string ToolBar::hintFor(int number) const {
  const ToolButton* b = button(number);
  if (!b) return {};
  if (!b->available) return b->whyUnavailable;
  return b->hintTitle + "\r\n" + b->hintText;
}

}  // namespace zev::app
