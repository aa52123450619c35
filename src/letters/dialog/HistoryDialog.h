// Window HISTORY_DATA (template "DIALOG_66"), the dialog "Historie"
// (command 606): history reports with the marking of members in EXTRA1,
// and the deletion of entries, both over a condition on the page
// "Selektion" (the fields of HISTHDF, the stored conditions of the
// history). 1070 opens the event catalogue. The runs are
// HistoryEvaluations.
#pragma once

#include <functional>
#include <memory>

#include "common/ProgramContext.h"
#include "data/SharedTable.h"
#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "letters/dialog/HistoryEvaluation.h"
#include "selection/SelectionPage.h"

namespace zev::letters {

class HistoryDialog : public fw::Dialog {
 public:
  static constexpr int kKatalog = 1070, kAbVorkommnis = 1021, kZusammenfassung = 1025, kHistorie = 1030,
                       kEmpfehlungen = 1031, kKuendigungen = 1032, kDruckDatum = 1040, kDatei = 1045,
                       kDrucker = 1050, kFortschritt = 1062, kDrucken = 1150, kAbbrechen = 1151, kLoeschen = 1152,
                       kSchliessen = 1001;
  // The page "Selektion": condition, field list (HISTHDF), stored conditions
  // of the history, name, "Prüfen", "Speichern".
  static constexpr int kBedingung = 2003, kFelder = 2001, kStandard = 2004, kName = 2161, kPruefen = 2150,
                       kSpeichern = 2151;

  HistoryDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure = {});
  ~HistoryDialog() override;

  // HISTHDF (the fields a condition offers) must open, else the dialog
  // does not.
  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;

  HistoryOptions options() const;
  const HistoryResult& lastResult() const { return last_; }
  selection::SelectionPage& selection() { return *selection_; }

 private:
  void run(bool deletion);
  void reportChanged();

  fw::ProgramShell& shell_;
  const common::ProgramContext& program_;
  std::unique_ptr<output::ReportRunContext> ctx_;
  std::unique_ptr<LetterRunPlace> place_;
  std::unique_ptr<selection::SelectionPage> selection_;
  data::SharedTable::Ptr fields_;  // HISTHDF
  HistoryResult last_;
  bool running_ = false;
  bool cancel_ = false;
};

// The dialog "Historie" for its menu command 606.
void registerHistory(fw::ProgramShell& shell, std::function<void(output::ReportRunContext&)> configure = {});

}  // namespace zev::letters
