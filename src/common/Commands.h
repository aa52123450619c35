// The commands of the main window: the ids of the menu items and tool-bar
// buttons, which the function table, the hot keys, the context menus and the
// dialog factories refer to as well. The numbers are the program's own and
// stay as they are (users and logs name them).
#pragma once

namespace zev::cmd {

// "Stammdaten"
inline constexpr int kMemberMaster = 101;        // "Mitgliedsstamm"
inline constexpr int kSecondPerson = 102;        // "Zweite Person zum Mitglied"
inline constexpr int kDebitAccounts = 103;       // "Kontodaten Lastschrift"
inline constexpr int kLegalInsurance = 104;      // "Rechtsschutz"
inline constexpr int kAdviceRegister = 105;      // "Aktenregister Rechtsberater"
inline constexpr int kMemberNotes = 106;         // "Hinweis auf ein Mitglied"
inline constexpr int kLandlords = 107;           // "Vermieter, Mietobjekte"
inline constexpr int kCourtOrders = 108;         // "Mahnbescheide"
inline constexpr int kAssociationData = 109;     // "Daten zum Verein"
inline constexpr int kEnd = 199;                 // ends the program
// "Zahlungsverkehr"
inline constexpr int kDirectDebits = 301;        // "Lastschriften"
inline constexpr int kDunning = 302;             // "Mahnungen, Rechnungen"
inline constexpr int kServiceInvoices = 303;     // "Service-, Warenrechnungen"
// "Dienste"
inline constexpr int kStartMaintenance = 501;    // "Wartungsmodus starten"
inline constexpr int kEndMaintenance = 502;      // "Wartungsmodus beenden"
inline constexpr int kReorganisation = 503;      // "Index und Reorganisation"
inline constexpr int kPasswords = 505;           // "Passwortverwaltung"
inline constexpr int kYearEnd = 507;             // "Jahreswechsel"
inline constexpr int kPins = 508;                // "PIN für Mitgliedsdaten setzen"
inline constexpr int kReplaceData = 509;         // "Ersetzen von Daten"
inline constexpr int kFreeNumbers = 510;         // "Nicht belegte Mitglieds-Nummern"
inline constexpr int kCheckAccounts = 511;       // "Kontodaten prüfen"
inline constexpr int kBankCodeExchange = 512;    // "BLZ exportieren - importieren"
inline constexpr int kAddressImport = 513;       // "Adressen von DP übernehmen"
inline constexpr int kEmaImport = 514;           // "EMA-Daten übernehmen"
inline constexpr int kBerlinDistricts = 515;     // "Berliner Bezirke ermitteln"
inline constexpr int kMailing = 516;             // "Email versenden"
inline constexpr int kDuesUpdate = 517;          // "Beitragsanpassung, unterjährig"
inline constexpr int kPartnerImport = 518;       // "Import von Daten"
inline constexpr int kMemberNumberCheck = 519;   // double member numbers (hot key)
// "Auswertungen"
inline constexpr int kLetters = 601;             // "Brief an Mitglieder"
inline constexpr int kPostalDispatch = 602;      // "Postversand Zeitung - Etiketten"
inline constexpr int kMemberLists = 603;         // "Mitgliederlisten"
inline constexpr int kDataExport = 604;          // "Export Mitgliedsdaten"
inline constexpr int kStatistics = 605;          // "Statistik"
inline constexpr int kHistory = 606;             // "Historie"
inline constexpr int kMissedAppointments = 608;  // "Versäumte TC Termine"
// "?"
inline constexpr int kHelp = 701;                // "Hilfe"
inline constexpr int kInfo = 702;                // "Info"
inline constexpr int kSystemInfo = 703;          // "SystemInfo"
inline constexpr int kRemoteMaintenance = 705;   // "Fernwartung ZEV aktivieren"
inline constexpr int kExternalImport = 706;      // "Datenübernahme von externem Bestand"
inline constexpr int kKeyCombinations = 708;     // "Tastenkombinationen"
inline constexpr int kUpdateAvailable = 709;     // "Neues Update ZEV vorhanden"
// Tool-bar buttons and other callers
inline constexpr int kAppointments = 901;        // "Time Control"
inline constexpr int kArchive = 902;             // "Elektronisches Archiv"
inline constexpr int kScanning = 903;            // "Scannen"
inline constexpr int kBookStatement = 904;       // "MT940 buchen" (context menu of the payments page)
inline constexpr int kResubmissions = -48;       // the resubmissions window (hot key)

}  // namespace zev::cmd

// The shell names them app::cmd.
namespace zev::app {
namespace cmd = ::zev::cmd;
}  // namespace zev::app
