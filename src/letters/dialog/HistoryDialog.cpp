#include "letters/dialog/HistoryDialog.h"

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "common/Commands.h"
#include "data/AppData.h"
#include "framework/Application.h"
#include "framework/DbViewRegistry.h"
#include "framework/DialogLayout.h"
#include "framework/ProgressBar.h"
#include "framework/TableViewDialog.h"
#include "common/ProgramContext.h"
#include "letters/dialog/DialogReportContext.h"
#include "letters/dialog/EventKindDialog.h"
#include "output/WorkstationReportContext.h"
#include "output/OutputChoice.h"

namespace zev::letters {
namespace {

constexpr int kEventView = 66;

const fw::DbViewRegistry& tableViews() {
  static const fw::DbViewRegistry registry = [] {
    fw::DbViewRegistry r = fw::DbViewRegistry::withStandardTypes();
    EventKindDialog::registerMaintenance(r);
    return r;
  }();
  return registry;
}

}  // namespace

HistoryDialog::HistoryDialog(fw::Application& app, std::function<void(output::ReportRunContext&)> configure)
    : Dialog(app, "DIALOG_66"),
      shell_(dynamic_cast<fw::ProgramShell&>(app)),
      program_(dynamic_cast<const common::ProgramContext&>(app)) {
  setCaptionText("Historie");
  ctx_ = output::workstationReportContext(
      shell_.data(), program_.userNumber(), [this] { this->app().localExec(); },
      configure);
  place_ = dialogRunPlace(shell_, *this, *ctx_);
  selection::SelectionPageOptions o{shell_.data(), &tableViews()};
  o.queryType = '4';
  o.fieldDictionary = [this]() -> xbase::WorkArea* { return fields_ && fields_->lOK ? fields_->area() : nullptr; };
  o.fieldListName = "HISTHDF";
  o.mainTable = "HISTORIE";
  o.wrapForServer = false;
  // Sound when it evaluates on an entry; the member of the entry positioned.
  o.check = [this](const std::string& condition) {
    HistoryOptions ho = options();
    ho.cCondition = std::string(trim(condition));
    return HistoryEvaluation(*place_, ho).checkCondition();
  };
  selection_ = std::make_unique<selection::SelectionPage>(*this, std::move(o));
}

HistoryDialog::~HistoryDialog() {
  if (fields_) fields_->release();
}

Status HistoryDialog::beforeCreate() {
  data::AppData& data = shell_.data();
  fields_ = data::SharedTable::open(data.session(), false, data.cHISTHDF);
  if (!fields_ || !fields_->lOK || !fields_->area()) {
    const std::string why = fields_ ? std::string(trim(fields_->cError)) : std::string();
    fields_.reset();
    const std::string text = (why.empty() ? std::string() : why + ".\r\n") +
                             "Folgende Datenbank kann nicht geöffnet werden: HISTHDF.DBF";
    ui().error("Historie", text);
    return Status::notFound(text);
  }
  return Status::ok();
}


void HistoryDialog::declare(fw::DialogLayout& d) {
  auto& p = d.page(1000, "Auswertung");
  p.row().button(kKatalog, "Funktionen für Historie frei schalten");
  auto& rep = p.group(1029, "Report");
  rep.row().radio(kHistorie, "Report Historie", 1);
  rep.row().radio(kEmpfehlungen, "Report Empfehlungen", 1);
  rep.row().radio(kKuendigungen, "Report Kündigungen", 1);
  p.row().number(kAbVorkommnis, "Drucken ab Vorkommnis", "99").check(kZusammenfassung, " nur Zusammenfassung");
  p.row().date(kDruckDatum, "Druckdatum").combo(kDrucker, "Drucker", 36);
  p.row().edit(kDatei, "Datei (statt Ansicht)", 50, 250);
  p.row().progress(kFortschritt, "", 50);
  p.row().button(kDrucken, "Drucken").button(kLoeschen, "Löschen").button(kAbbrechen, "Abbrechen")
      .button(kSchliessen, "Schließen");
  selection_->declare(d);
}

void HistoryDialog::onInitDialog() {
  selection_->onInitDialog();
  Dialog::onInitDialog();
  const Date today = shell_.data().platform().now().date;
  setText(kAbVorkommnis, "1");
  setCheck(kHistorie, true);
  setText(kDruckDatum, today.toGerman());
  std::vector<std::string> printers;
  std::string remembered = output::rememberedPrinter(*ctx_);
  if (!remembered.empty()) printers.push_back(remembered);
  if (remembered != output::kPdfPrinter) printers.push_back(output::kPdfPrinter);
  setItems(kDrucker, printers);
  setCurSel(kDrucker, 0);
  enable(kAbbrechen, false);
  reportChanged();
}

void HistoryDialog::reportChanged() { enable(kZusammenfassung, !isChecked(kHistorie)); }

HistoryOptions HistoryDialog::options() const {
  const Date today = shell_.data().platform().now().date;
  HistoryOptions o;
  o.report = isChecked(kEmpfehlungen)   ? HistoryReport::Recommendations
             : isChecked(kKuendigungen) ? HistoryReport::Cancellations
                                        : HistoryReport::History;
  o.nThreshold = static_cast<int>(leadingInteger(trim(getText(kAbVorkommnis))));
  o.lSummary = isChecked(kZusammenfassung) && o.report != HistoryReport::History;
  auto d = Date::parseGerman(trim(getText(kDruckDatum)), today.year());
  o.dDruck = d ? *d : today;
  o.cPrinter = getText(kDrucker);
  o.cExportFile = std::string(trim(getText(kDatei)));
  o.cCondition = std::string(trim(getText(kBedingung)));
  return o;
}

void HistoryDialog::run(bool deletion) {
  if (running_) return;
  running_ = true;
  cancel_ = false;
  for (int id : {kDrucken, kLoeschen, kSchliessen}) enable(id, false);
  enable(kAbbrechen, true);
  HistoryEvaluation h(*place_, options());
  fw::ProgressBar* bar = control(kFortschritt).progress.get();
  h.setProgress([this, bar](int64_t done, int64_t total) {
    if (bar) {
      if (bar->total() != total) bar->setTotal(total);
      bar->advanceTo(done);
    }
    return !cancel_;
  });
  {
    fw::AppLock lock(app());
    last_ = deletion ? h.remove() : h.report();
  }
  for (int id : {kDrucken, kLoeschen, kSchliessen}) enable(id, true);
  enable(kAbbrechen, false);
  running_ = false;
}

void HistoryDialog::onCommand(int id, int notifyCode) {
  if (!running_ && selection_->onCommand(id, notifyCode)) return;
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kDrucken: run(false); return;
      case kLoeschen: run(true); return;
      case kAbbrechen: cancel_ = true; return;
      case kSchliessen:
        if (!running_) cancel();
        return;
      case kHistorie:
      case kEmpfehlungen:
      case kKuendigungen: reportChanged(); return;
      case kKatalog: {
        fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(app(), shell_.slotDialog(1), tableViews(),
                                                                    shell_.data(), this, kEventView, {}, {});
        if (view) shell_.setSlot(1, view);
        return;
      }
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void registerHistory(fw::ProgramShell& shell, std::function<void(output::ReportRunContext&)> configure) {
  shell.registerCommand(cmd::kHistory, [configure](fw::Application& a) -> fw::Dialog* {
    return a.open<HistoryDialog>(configure);
  });
}

}  // namespace zev::letters
