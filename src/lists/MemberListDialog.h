// Window MITGLIEDSLISTE, the tab dialog "Listen" (command 603, template "DIALOG_63"): list type and
// options, the members (picked or by condition) on the page "Selektion",
// order and output on the page "Drucken". "Zählen" and "Start" hand the
// clerk's choices to a MemberListRun.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/ProgramContext.h"
#include "data/SharedTable.h"
#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "lists/ListOptions.h"
#include "lists/MemberListRun.h"
#include "output/ReportRunContext.h"
#include "selection/SelectionPage.h"

namespace zev::lists {

class MemberListDialog : public fw::Dialog {
 public:
  // Control ids.
  static constexpr int kVerein = 112;
  static constexpr int kOffen = 1020, kKonto = 1021, kEnde = 1022, kBuchen = 1023, kPerson2 = 1024,
                       kStandard = 1025, kPraemien = 1026, kMitAdresse2P = 1027, kTelefon = 1029,
                       kMandant = 1030, kGebuehrKz = 1051, kGrund = 1052, kGebuehr = 1053, kBuchDatum = 1054,
                       kBuchText = 1055, kGebuehrKzPicker = 1057, kGrundPicker = 1058, kNur2P = 1061,
                       kJahr = 1065, kRsvAnfang = 1070, kRsvEnde = 1071;
  static constexpr int kZaehlen = 1150, kAbbrechen1 = 1151, kSchliessen1 = 1001, kGefunden = 1161, kGelesen = 1163;
  static constexpr int kErfasste = 2031, kEinzeln = 2032, kLtSelektion = 2033, kNummern = 2035;
  static constexpr int kFolgeNr = 3020, kFolgeName = 3021, kFolgePlz = 3022, kFolgeStrasse = 3023;
  static constexpr int kDruckDatum = 3040, kExport = 3041, kAnsicht = 3043, kDatei = 3045, kDrucker = 3050,
                       kEmaFormat = 3055, kRsvFormat = 3056, kFortschritt = 3062, kHistorie = 3080,
                       kHistorieId = 3085, kHistorieText = 3086, kHistoriePicker = 3090,
                       kArchiv = 3115, kStart = 3150, kAbbrechen3 = 3151, kSchliessen3 = 3001;

  // `configure` may adjust the report runs' settings (tests: the runtime).
  MemberListDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure = {});
  ~MemberListDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;

  // The clerk's choices as they stand.
  ListOptions Options() const;
  // The type chosen on the page "Listentyp".
  ListKind kind() const;
  // The last run's outcome.
  const ListResult& lastResult() const { return last_; }
  selection::SelectionPage& selection() { return *selection_; }
  output::ReportRunContext& reportContext() { return *ctx_; }

 private:
  void runList(bool countOnly);
  void typeChanged();
  void exportChanged();
  void historyChanged();
  // A picker: the browse of the type; the chosen key goes into `target`.
  void openLookup(int type, int target, const char* keyField);
  std::string exportKey(ListKind kind) const;
  std::string defaultExportFile(ListKind kind) const;
  void rememberExportFile();

  fw::ProgramShell& shell_;
  const common::ProgramContext& program_;
  std::unique_ptr<output::ReportRunContext> ctx_;
  std::unique_ptr<ListRunPlace> place_;
  std::unique_ptr<selection::SelectionPage> selection_;
  // JOURNAL, BERATUNG, RBRAKTE, opened when a condition first names them.
  std::vector<data::SharedTable::Ptr> manyRowTables_;
  std::vector<std::string> mandants_;
  ListResult last_;
  bool running_ = false;
  bool cancel_ = false;
  ListKind shownKind_ = ListKind::Members;
};

}  // namespace zev::lists
