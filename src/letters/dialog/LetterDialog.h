// Window BRIEF, the tab dialog "Brief an Mitglieder" (command 601, template
// "DIALOG_61"): the letter type on the page "Brieftyp" with "Start", the
// addressees on the page "Selektion", text block and output on the page
// "Drucken" with "Kontrollliste" and "Brief". The runs are LetterRuns.
// With "PDF-Dateien per Email versenden" the PDFs per member go to the
// mailing dialog "Email versenden" when they are made, one recipient each.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ProgramContext.h"
#include "data/SharedTable.h"
#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "letters/dialog/LetterOptions.h"
#include "letters/dialog/LetterRun.h"
#include "output/ReportRunContext.h"
#include "selection/SelectionPage.h"
#include "selection/MemberPickBrowse.h"
#include "selection/ReturnedDebitBrowse.h"

namespace zev::letters {

class LetterDialog : public fw::Dialog {
 public:
  static constexpr int kVerein = 112;
  static constexpr int kAustritteBis = 1022, kBestaetigt = 1024, kEnde = 1025, kMandant = 1030, kStart = 1150,
                       kAbbrechen1 = 1151, kSchliessen1 = 1001, kZaehler1 = 1161, kFortschritt = 1062;
  static constexpr int kErfasste = 2031, kEinzeln = 2032, kRueckLs = 2033, kLtSelektion = 2034, kNummern = 2203,
                       kHinzufuegen = 2202, kAnzahl = 2204, kMitglieder = 2201, kRueckNummer = 2206,
                       kRueckListe = 2210, kAlleWaehlen = 2211;
  static constexpr int kFolgeNr = 3020, kFolgeName = 3021, kFolgeStrasse = 3022, kFolgePlz = 3023,
                       kTextPicker = 3035, kTextBlock = 3036, kLeerzeilen = 3038, kDruckDatum = 3040,
                       kAnsicht = 3041, kExport = 3042, kRand = 3044, kNur2P = 3045, kArchiv = 3048,
                       kDrucker = 3050, kPdfJeMitglied = 3055, kPdfMail = 3056, kDatei = 3060, kHistorie = 3080, kHistorieId = 3085,
                       kHistorieText = 3086, kHistoriePicker = 3090, kBrief = 3150, kAbbrechen3 = 3151,
                       kKontrollliste = 3152, kSchliessen3 = 3001, kZaehlerText = 3160, kZaehler3 = 3161;

  // `configure` may adjust the report runs' settings (tests: the runtime).
  LetterDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure = {});
  ~LetterDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;

  LetterOptions options() const;
  LetterKind kind() const;
  const LetterResult& lastResult() const { return last_; }
  selection::SelectionPage& selection() { return *selection_; }
  // The members picked on the page "Selektion" (2031, 2032).
  const std::vector<std::string>& pickedMembers() const { return picked_.members(); }
  output::ReportRunContext& reportContext() { return *ctx_; }

 private:
  enum class Stage { Build, ControlList, Letters };
  void run(Stage stage);
  void typeChanged();
  void outputChanged();
  void historyChanged();
  void sourceChanged();
  void openLookup(int type, int target, const char* keyField);
  void runningState(bool running);
  // 2210 shows the returned debits of the chosen mandant.
  void scopeReturnedDebits();

  fw::ProgramShell& shell_;
  common::ProgramContext& program_;
  std::unique_ptr<output::ReportRunContext> ctx_;
  std::unique_ptr<LetterRunPlace> place_;
  std::unique_ptr<selection::SelectionPage> selection_;
  selection::MemberPickBrowse picked_;     // 2203 typed, 2201 marked
  selection::ReturnedDebitBrowse debits_;  // 2210 marked
  std::vector<std::string> mandants_;
  LetterResult last_;
  bool running_ = false;
  bool cancel_ = false;
};

}  // namespace zev::letters
