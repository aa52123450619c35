// The texts the member master dialog shows: the fifteen validation messages
// of saving the member data (aFRS) and the messages of the booking page, of
// the search and of the number proposal. Placeholders are filled by the
// functions below; line breaks are CR LF.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zev::members {

namespace frs {
// Index into saveCheckTexts (0-based).
enum Id {
  kNummerFehlt,         // new member without number
  kNummerVorhanden,     // the number is taken
  kNameFehlt,           // no name and first name
  kGleicherName,        // same name, first name and birth date (question)
  kGleicheZweitePerson, // a second person of that name and birth date (question)
  kHinweise,            // notes about former members (heading)
  kKeineKlasse,         // not exempt and no dues class
  kFreistellung,        // exemption taken back by unchecking
  kJuenger16,           // younger than 16
  kPlzFehlt,            // empty postcode (OK continues)
  kAufnahmeFehlt,       // empty admission date
  kVordatieren,         // admission or dues start after next year
  kBtgabFehlt,          // empty dues start
  kBtgabGeaendert,      // stored dues start changed (OK continues)
  kEndeVorBtgab,        // end of membership before the dues start
  kNummerFormat,        // new member's number does not fit the number picture
  kCount
};
}  // namespace frs

inline const std::array<std::string, frs::kCount>& saveCheckTexts() {
  static const std::array<std::string, frs::kCount> texts = {
      "Mitglieds-Nr. fehlt.",
      "Mitgl.-Nr. >%s< bereits gespeichert.",
      "Namensangabe fehlt.",
      "Gleicher Mitgliedsname schon gespeichert, siehe Mitgl.Nr. >%s< \r\nTrotzdem speichern?",
      "Neuer Mitgliedsname als 2. Person bereits gespeichert, siehe Mitgl.Nr. >%s< \r\nTrotzdem speichern?",
      "Zum Mitglied %s gibt es folgende Hinweise: ",
      "Keine Beitragsklasse >< gespeichert.",
      "Zurücknahme der Beitragsfreistellung bitte über Taste F3 tätigen!",
      "Mitglied ist jünger als 16 Jahre.",
      "PLZ fehlt.",
      "Aufnahmedatum fehlt.",
      "Vordatieren fürs übernächste Jahr nicht möglich.",
      "Datum >Beitrag gültig ab< fehlt.",
      "Beginn der Beitragszahlung geändert!  Bitte\r\neventuelle Sollstellung/Gutschrift manuell vornehmen!",
      "Ende Mitgliedschaft kleiner <Beitrag gültig ab>.",
      "Mitgl.-Nr. >%s< passt nicht zum Format der Mitgliedsnummern",
  };
  return texts;
}

// A message of saveCheckTexts with its one placeholder ("%s") filled.
// Routine FRS.
inline std::string saveCheckText(frs::Id id, std::string_view value = {}) {
  std::string t = saveCheckTexts()[id];
  if (auto p = t.find("%s"); p != std::string::npos) t.replace(p, 2, value);
  return t;
}

namespace texts {
inline constexpr const char* kTitle = "Mitgliedsstamm";
inline constexpr const char* kHinweis = "Hinweis";
inline constexpr const char* kFehler = "Fehler";
inline constexpr const char* kAbbruch = "Abbruch";
inline constexpr const char* kHinweis2P = "Hinweis 2.P";
inline constexpr const char* kHinweisEhemalige = "Hinweis auf ehemalige Mitglieder";
// Search and navigation.
inline std::string notFound(std::string_view s) { return "Suchbegriff >" + std::string(s) + "< nicht gefunden!"; }
inline std::string alreadyDeleted(std::string_view n) { return "Mitglied >" + std::string(n) + "< bereits gelöscht !!! "; }
// Number proposal.
inline std::string numberTaken(std::string_view n) { return "Mitglieds-Nr. " + std::string(n) + " bereits gespeichert."; }
inline std::string numberRangeFull(std::string_view n) {
  return "Für Nummernkreis >" + std::string(n) + "< ist keine \r\nhöhere Mitglieds-Nr. mehr möglich.";
}
// Dues.
inline constexpr const char* kAufnahmeNaechstesJahr = "Aufnahme nächstes Jahr mit Aufnahmegebühr ?";
inline constexpr const char* kMehrAls4Jahre =
    "Beitragsbeginn liegt mehr als 4 Jahre zurück. \r\nEs werden max. 4 Jahre berücksichtigt (sonst F7 benutzen) !";
inline std::string noDuesForClass(std::string_view k) { return "Zur Beitragsklasse " + std::string(k) + " kein Beitrag gefunden!"; }
inline std::string beforeClassValidity(std::string_view k) {
  return ">Beitrag gültig ab< ist kleiner als \r\nGültigkeitsbeginn von Beitragsklasse " + std::string(k);
}
inline constexpr const char* kJournalFehlt = "Journaleinträge fehlen !";
// The free-amount class "X ".
inline constexpr const char* kKlasseXTitel = "Beitragsklasse X";
inline constexpr const char* kNegativerBeitrag = "Negativer Jahresbeitrag nicht erlaubt.";
inline std::string classXAmount(std::string_view amount) {
  return "Beitragsklasse X erhält den Wert " + std::string(amount) + " .\r\nEventuelle Sollstellungen bitte manuell buchen.";
}
inline constexpr const char* kAufnahmedatumFehlt = "Aufnahmedatum fehlt";
// Associations that count houses and flats: the class from their numbers.
inline std::string shortMembership(std::string_view k) {
  return "Beitragsklasse >" + std::string(k) + "< entspricht Kurzmitgliedschaft";
}
inline std::string createClassQuestion(std::string_view text, std::string_view amount) {
  return "Keine Beitragsklasse für >" + std::string(text) + "< vorhanden!\r\nNeu anlegen? Jahresbeitrag ist:" +
         std::string(amount) + " ";
}
inline constexpr const char* kAnzahlObjekte = "Anzahl Häuser und Wohnungen je höchstens 25.";
inline constexpr const char* kKlasseNichtAngelegt = "Beitragsklasse konnte nicht angelegt werden.";
// Associations that check the record before saving: it changed under the dialog.
inline constexpr const char* kInkonsistent = "Datensatz inkonsistent";
inline constexpr const char* kInkonsistentNichtGespeichert = "Datensatz inkonsistent, wird nicht gespeichert.";
// End of membership.
inline std::string creditNote(std::string_view n, std::string_view amount) {
  return "Mitglied: " + std::string(n) + " erhält eine Gutschrift von " + std::string(amount) + " €";
}
inline constexpr const char* kBuchungshinweis = "Buchungshinweis";
inline constexpr const char* kBeendigungAufheben = "Beendigung der Mitgliedschaft aufheben?";
inline std::string duesCharge(std::string_view n, std::string_view amount) {
  return "Mitglied: " + std::string(n) + " erhält ein Beitragssoll von " + std::string(amount) + " ";
}
inline std::string madeExempt(std::string_view n) {
  return "Da keine Sollstellung erfolgt, wird das Mitglied: " + std::string(n) + " beitragsfrei gestellt.";
}
// Booking page.
inline constexpr const char* kUnbekannterZahlweg = "Unbekanntes Konto (Zahlweg).";
inline constexpr const char* kBuchungstextFehlt = "Buchungstext fehlt";
inline constexpr const char* kBuchungsdatumFehlt = "Buchungsdatum fehlt.";
inline constexpr const char* kZeitBisBuchen = "Zeit bis zum nächsten Buchen";
inline constexpr const char* kAusserhalb = "Eingabe außerhalb erlaubtem Bereich.";
inline constexpr const char* kAusserhalbRsv = "Eingabe RSV außerhalb erlaubtem Bereich.";
inline constexpr const char* kVordatieren = "Buchungsdatum größer Tagesdatum, vordatieren ?";
inline constexpr const char* kVorjahr = "Buchungsdatum liegt im Vorjahr, okay ?";
inline constexpr const char* kNichtGebucht = "Beträge wurden nicht gebucht.";
inline constexpr const char* kWertZuGross = "Wert zu groß oder zu klein.";
// Letters the tables' code page lacks.
inline std::string lettersReplaced(const std::vector<std::string>& replaced) {
  std::string t = "Diese Zeichen kann die Datei nicht speichern, sie werden ersetzt:";
  for (const auto& r : replaced) t += "\r\n   " + r;
  return t + "\r\nSpeichern?";
}
inline std::string characterRefused(std::string_view c) {
  return "Das Zeichen >" + std::string(c) + "< kann nicht gespeichert werden.\r\nBitte entfernen oder ersetzen.";
}
// A member record held by another workstation.
inline constexpr const char* kGesperrt = "Mitglieds-Datensatz bereits gesperrt. ";
// Rights.
inline constexpr const char* kNichtBerechtigt = "Nicht berechtigt !";
}  // namespace texts

}  // namespace zev::members
