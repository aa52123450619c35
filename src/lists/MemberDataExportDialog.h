// Window DATENEXPORT, the tab dialog "Export Daten" (command 604, template
// "DIALOG_64"): order, character set, padding, separator and file on the
// page "Export" with "Start"; the members (picked, by returned debits, by
// condition or drawn at random) on the page "Selektion"; the fields, chosen
// in the field dictionary and stored as named field lists, on the page
// "Datenfelder". "Start" hands the clerk's choices to a MemberDataExport.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/ProgramContext.h"
#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "framework/TableViewDialog.h"
#include "lists/MemberDataExport.h"
#include "lists/MemberListRun.h"
#include "output/ReportRunContext.h"
#include "selection/MemberPickBrowse.h"
#include "selection/ReturnedDebitBrowse.h"
#include "selection/SelectionPage.h"

namespace zev::lists {

class MemberDataExportDialog : public fw::Dialog {
 public:
  // Control ids.
  static constexpr int kVerein = 112;
  static constexpr int kFolgeNr = 1010, kFolgeName = 1011, kFolgeStrasse = 1012, kFolgePlz = 1013,
                       kTrennzeichen = 1021, kDatei = 1023, kAnsi = 1025, kAuffuellen = 1030, kExportieren = 1041,
                       kAnsicht = 1042, kDrucker = 1050, kFortschritt = 1062, kStart = 1150, kAbbrechen = 1151,
                       kSchliessen = 1001, kZaehler = 1161;
  static constexpr int kErfasste = 2031, kEinzeln = 2032, kRueckLs = 2033, kLtSelektion = 2034, kZufall = 2035,
                       kZufallAnzahl = 2037, kMitglieder = 2201, kHinzufuegen = 2202, kNummer = 2203,
                       kAnzahl = 2204, kRueckNummer = 2206, kRueckListe = 2210, kAlleWaehlen = 2211;
  static constexpr int kFelderSeite = 3000, kFelder = 3001, kFeldliste = 3003, kLaden = 3004, kSpeichern = 3151,
                       kListenName = 3161, kFelderAnzahl = 3204;

  explicit MemberDataExportDialog(fw::Application& app);
  ~MemberDataExportDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;

  // The clerk's choices as they stand.
  DataExportOptions options() const;
  const DataExportResult& lastResult() const { return last_; }
  selection::SelectionPage& selection() { return *selection_; }
  // The stored field lists "Laden" opened (nullptr when none is open).
  fw::TableViewDialog* storedFieldLists();

 private:
  void runExport();
  void sourceChanged();
  void makeFieldBrowse();
  // A field of MITGLDF marked or unmarked in 3001: the field list follows.
  void fieldMarked(int64_t record, bool on);
  void fieldListEdited();
  void showFieldCount();
  void saveFieldList();
  void openStoredFieldLists();
  void runningState(bool running);
  std::string mandant() const;

  fw::ProgramShell& shell_;
  common::ProgramContext& program_;
  std::unique_ptr<output::ReportRunContext> ctx_;
  std::unique_ptr<ListRunPlace> place_;
  std::unique_ptr<selection::SelectionPage> selection_;
  selection::MemberPickBrowse picked_;
  selection::ReturnedDebitBrowse debits_;
  // The fields marked in 3001: MITGLDF record and field-list entry.
  std::vector<std::pair<int64_t, std::string>> fields_;
  fw::HWND storedView_ = fw::kNoWindow;
  std::vector<std::string> mandants_;
  DataExportResult last_;
  bool running_ = false;
  bool cancel_ = false;
  bool fillingList_ = false;
};

}  // namespace zev::lists
