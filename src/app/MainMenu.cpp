#include "app/MainMenu.h"

#include "base/StringUtil.h"
#include "common/Commands.h"

namespace zev::app {
namespace {

MenuItem item(int id, std::string caption, std::string hint = {}, std::string key = {}) {
  MenuItem m;
  m.id = id;
  m.caption = std::move(caption);
  m.hint = std::move(hint);
  m.keyText = std::move(key);
  return m;
}

MenuItem separator() { return MenuItem{}; }

}  // namespace

MainMenu MainMenu::standard() {
  MainMenu m;
  m.popups_.push_back({"&Stammdaten",
                       {
                           item(cmd::kMemberMaster, "&Mitgliedsstamm", "Dialog für Mitgliedsstammdaten aufrufen"),
                           item(cmd::kSecondPerson, "&Zweite Person zum Mitglied", "2. Person zum Mitglied aufrufen"),
                           item(cmd::kDebitAccounts, "&Kontodaten Lastschrift", "Lastschriftdaten pflegen"),
                           item(cmd::kLegalInsurance, "&Rechtsschutz", "Rechtsschutzdaten pflegen"),
                           item(cmd::kAdviceRegister, "&Aktenregister Rechtsberater", "Daten zum Aktenregister für Rechtsberater pflegen"),
                           item(cmd::kMemberNotes, "&Hinweis auf ein Mitglied", "Hinweise für >faule< Kunden"),
                           item(cmd::kLandlords, "&Vermieter, Mietobjekte", "Vermieter, Mietobjekte je Vermieter pflegen"),
                           item(cmd::kCourtOrders, "Mahn&bescheide", "Mahnbescheide erstellen, drucken, Diskette."),
                           separator(),
                           item(cmd::kAssociationData, "&Daten zum Verein", "Vereinsstammdaten, Festlegungen Programm, ..."),
                       }});
  m.popups_.push_back({"&Zahlungsverkehr",
                       {
                           item(cmd::kDirectDebits, "&Lastschriften", "Lastschriften, Rücklastschriften, Buchungslauf"),
                           item(cmd::kDunning, "&Mahnungen, Rechnungen", "Mahnungen, Rechnungen erstellen und drucken."),
                           item(cmd::kServiceInvoices, "&Service-, Warenrechnungen", "Waren- und Servicerechnungen anlegen, drucken und buchen"),
                       }});
  m.popups_.push_back({"&Dienste",
                       {
                           item(cmd::kStartMaintenance, "Wartungsmodus &starten", "Wartungsmodus starten."),
                           item(cmd::kEndMaintenance, "Wartungsmodus &beenden", "Wartungsmodus beenden."),
                           separator(),
                           item(cmd::kReorganisation, "&Index und Reorganisation", "Neue Indexdateien erstellen, gelöschte Datensätze entfernen."),
                           separator(),
                           item(cmd::kPasswords, "&Passwortverwaltung", "Passworte für Anwendung, Geschäftsführung, Buchhaltung setzen."),
                           item(cmd::kYearEnd, "&Jahreswechsel", "Jahreswechsel durchführen, Oldies- und Debitorenliste."),
                           item(cmd::kPins, "&PIN für Mitgliedsdaten setzen"),
                           item(cmd::kReplaceData, "&Ersetzen von Daten"),
                           item(cmd::kFreeNumbers, "Nicht belegte Mitglieds-Nummern"),
                           separator(),
                           item(cmd::kCheckAccounts, "&Kontodaten prüfen"),
                           item(cmd::kBankCodeExchange, "&BLZ exportieren - importieren"),
                           separator(),
                           item(cmd::kAddressImport, "&Adressen von DP übernehmen"),
                           item(cmd::kEmaImport, "E&MA-Daten übernehmen"),
                           item(cmd::kBerlinDistricts, "Berliner Be&zirke ermitteln"),
                           separator(),
                           item(cmd::kMailing, "Email &versenden"),
                           item(cmd::kDuesUpdate, "Beitragsanpassung, &unterjährig"),
                           item(cmd::kPartnerImport, "&Import von Daten "),
                       }});
  m.popups_.push_back({"&Auswertungen",
                       {
                           item(cmd::kLetters, "&Brief an Mitglieder", "Austrittsbestätigung, Kündigung, Serienbrief."),
                           separator(),
                           item(cmd::kPostalDispatch, "&Postversand Zeitung - Etiketten",
                                "Zeitungsversand mit Zeitungsbunde (ZEBU), Etiketten drucken."),
                           item(cmd::kMemberLists, "&Mitgliederlisten",
                                "Mitglieds-, EMA-, Rechtsschutz-, Hinweis-, Email-Liste, Diskette für RSV."),
                           separator(),
                           item(cmd::kDataExport, "E&xport Mitgliedsdaten", "Datenexport für WORD-Serienbriefe u.a. Zwecke "),
                           separator(),
                           item(cmd::kStatistics, "&Statistik", "Monatl. Statistik erstellen und drucken."),
                           separator(),
                           item(cmd::kHistory, "&Historie"),
                           separator(),
                           item(cmd::kMissedAppointments, "&Versäumte TC Termine"),
                       }});
  m.popups_.push_back({"&?",
                       {
                           item(cmd::kHelp, "&Hilfe", "Hilfethemen", "F1"),
                           separator(),
                           item(cmd::kInfo, "Inf&o", "Wer hat's gemacht ?"),
                           item(cmd::kSystemInfo, "&SystemInfo... ", "Systemauslastung, Benutzername.", "ALT-F1"),
                           item(cmd::kRemoteMaintenance, "&Fernwartung ZEV aktivieren"),
                           item(cmd::kExternalImport, "Datenübernahme von externem Bestand"),
                           item(cmd::kKeyCombinations, "&Tastenkombinationen"),
                           item(cmd::kUpdateAvailable, "Neues Update ZEV vorhanden"),
                       }});
  // Item 608 starts greyed; the start-up enables it where the association
  // offers the missed appointments.
  m.find(608)->enabled = false;
  return m;
}

MenuItem* MainMenu::find(int id) {
  for (auto& p : popups_)
    for (auto& i : p.items)
      if (i.id == id && id != 0) return &i;
  return nullptr;
}

const MenuItem* MainMenu::find(int id) const { return const_cast<MainMenu*>(this)->find(id); }

void MainMenu::tidySeparators(std::vector<MenuItem>& items) {
  std::vector<MenuItem> out;
  for (auto& i : items) {
    if (i.separator() && (out.empty() || out.back().separator())) continue;
    out.push_back(std::move(i));
  }
  while (!out.empty() && out.back().separator()) out.pop_back();
  items = std::move(out);
}

void MainMenu::remove(int id) {
  for (auto& p : popups_) {
    auto before = p.items.size();
    std::erase_if(p.items, [id](const MenuItem& i) { return i.id == id && id != 0; });
    if (p.items.size() != before) tidySeparators(p.items);
  }
}

void MainMenu::setCaption(int id, std::string caption) {
  if (MenuItem* i = find(id)) i->caption = std::move(caption);
}

void MainMenu::enable(int id, bool enabled, std::string whyDisabled) {
  if (MenuItem* i = find(id)) {
    i->enabled = enabled;
    i->whyDisabled = enabled ? std::string() : std::move(whyDisabled);
  }
}

bool MainMenu::isEnabled(int id) const {
  const MenuItem* i = find(id);
  return i && i->enabled;
}

std::string MainMenu::hintFor(int id) const {
  const MenuItem* i = find(id);
  if (!i) return {};
  if (!i->enabled && !i->whyDisabled.empty()) return i->whyDisabled;
  return i->hint;
}

std::vector<int> MainMenu::itemIds() const {
  std::vector<int> ids;
  for (const auto& p : popups_)
    for (const auto& i : p.items)
      if (!i.separator()) ids.push_back(i.id);
  return ids;
}

std::string MainMenu::plainCaption(std::string_view caption) {
  std::string out;
  for (size_t k = 0; k < caption.size(); ++k) {
    if (caption[k] == '&') {
      if (k + 1 < caption.size() && caption[k + 1] == '&') out += caption[++k];
      continue;
    }
    out += caption[k];
  }
  std::string_view t = trim(out);
  if (t.size() >= 3 && t.substr(t.size() - 3) == "...") t.remove_suffix(3);
  return std::string(trim(t));
}

std::string MainMenu::notAvailableHint(std::string_view caption) {
  return "Die Funktion \u201E" + plainCaption(caption) + "\u201C ist in dieser Version noch nicht verfügbar.";
}

}  // namespace zev::app
