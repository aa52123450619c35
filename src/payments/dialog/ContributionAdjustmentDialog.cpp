#include "payments/dialog/ContributionAdjustmentDialog.h"

#include "base/StringUtil.h"
#include "common/BulkRun.h"
#include "data/KeptPosition.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"
#include "payments/DuesTables.h"
#include "payments/dialog/RateDialog.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

constexpr const char* kHinweis = "Hinweis";

}  // namespace

ContributionAdjustmentDialog::ContributionAdjustmentDialog(fw::Application& app)
    : Dialog(app, "UPDATE_BEITRAG"),
      zev_(static_cast<app::MainWindow&>(app)),
      run_(*this, app,
           {.idle = {kStart}, .close = kClose, .stops = {kStop}, .progress = kProgress, .progressText = kProgressText}) {
  setCaptionText(ContributionAdjustment::kTitle);
}

void ContributionAdjustmentDialog::declare(fw::DialogLayout& d) {
  d.row().masked(kKlasse, "Beitragsklasse", "!X", 3).picker(kLookup);
  d.row().number(kBetrag, "Betrag [EUR]", "@E 999.99");
  d.row().date(kDatum, "Buchungsdatum");
  d.row().edit(kText, "Buchungstext", 25, 25);
  d.row().check(kOhneAusgetretene, "Keine Anpassung für ausgetretene Mitglieder");
  d.row().progress(kProgress, "Fortschritt", 40);
  d.row().text(kProgressText, "", 50);
  d.buttons().button(kStart, "S&tart", true).button(kStop, "&Abbrechen").button(kClose, "&Schließen");
}

void ContributionAdjustmentDialog::onInitDialog() {
  Dialog::onInitDialog();
  setText(kDatum, zev_.platform().today().toGerman());
  setText(kText, "BEITRAGSKORREKTUR");
  setCheck(kOhneAusgetretene, true);
  enable(kStop, false);
  showControl(kProgress, false);
  setFocus(kKlasse);
}

AdjustmentRequest ContributionAdjustmentDialog::request() {
  AdjustmentRequest r;
  r.klasse = toUpperAscii(trimmed(getText(kKlasse)));
  if (fw::MaskedField* b = masked(kBetrag)) {
    b->finishEntry();
    fw::Value v = b->getValue();
    if (v.isNumber()) r.amount = Money::fromDecimal(v.number());
  }
  if (fw::MaskedField* dm = masked(kDatum)) {
    dm->finishEntry();
    fw::Value v = dm->getValue();
    if (v.isDate()) r.bookingDate = v.date();
  }
  r.text = trimmed(getText(kText));
  r.skipLeft = isChecked(kOhneAusgetretene);
  return r;
}

void ContributionAdjustmentDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (run_.onCommand(id)) return;
    switch (id) {
      case kStart:
        if (!run_.running()) start();
        return;
      case kLookup: {
        // The dues classes: the chosen row's class goes into 110.
        if (run_.running()) return;
        fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
            zev_, zev_.slotDialog(1), RateDialog::viewsWithMaintenance(zev_), zev_.data(), this, 8, "",
            [this](fw::TableViewDialog& v) {
              fw::Value k = v.field("KLASSE");
              setText(kKlasse, k.isText() ? trimmed(k.text()) : std::string());
            },
            fw::Value(getText(kKlasse)));
        if (view) zev_.setSlot(1, view);
        return;
      }
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void ContributionAdjustmentDialog::onCloseRequest() { run_.onCloseRequest(); }

void ContributionAdjustmentDialog::start() {
  AdjustmentRequest r = request();
  if (Status s = ContributionAdjustment::check(r); !s.isOk()) {
    ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  if (!zev_.lPassw1Given) {
    if (!zev_.askPassword(1, "Beitragsänderung", this)) return;
    zev_.lPassw1Given = true;
  }
  data::AppData& d = zev_.data();
  auto open = [&](const std::string& name) { return data::SharedTable::open(d.session(), name); };
  auto journal = open(d.cJOURNAL), bank = open(d.cMITGBANK), rechtsch = open(d.cRECHTSCH), beitrag = open(d.cBEITRAG);
  auto release = [&] {
    for (auto* t : {&journal, &bank, &rechtsch, &beitrag})
      if (*t) (*t)->release();
  };
  for (auto* t : {&journal, &bank, &rechtsch, &beitrag})
    if (!*t || !(*t)->lOK) {
      release();
      ui().messageBox({kHinweis, "Das Journal kann nicht geöffnet werden.", Buttons::Ok, MessageIcon::Exclamation, 0});
      return;
    }
  xbase::WorkArea& m = *d.oMitglieder->area();
  if (auto already = ContributionAdjustment::alreadyRaised(m, r); already.isOk() && *already > 0)
    ui().messageBox({kHinweis, ContributionAdjustment::resumeNotice(*already, r), Buttons::Ok,
                     MessageIcon::Information, 0});
  if (ui().messageBox({"Frage", ContributionAdjustment::startQuestion(r), Buttons::YesNo, MessageIcon::Question, 0}) !=
      fw::Answer::Yes) {
    release();
    return;
  }

  RunControls::Running on(run_, kStop);
  common::BulkRun run({.progressEvery = 20, .onLocked = common::LockedRule::Skip, .keyField = "MITGNR"});
  run_.follow(run, "Mitgliedern");
  run.onLocked([&](const std::string& nr) {
        std::string text = "MITGLIED-Datensatz bereits gesperrt.  Mitgl.Nr: " + nr + "\r\nFortsetzen?";
        return ui().messageBox({"Fortsetzen", text, Buttons::YesNo, MessageIcon::Question, 0}) == fw::Answer::No
                   ? common::LockedRule::Stop
                   : common::LockedRule::Skip;
      });
  DuesTables tables{m, *journal->area(), *bank->area(), *rechtsch->area(), *beitrag->area()};
  last_ = ContributionAdjustment::run(tables, r, run, ui(), zev_.tableFacts());
  release();
  on.end();
  ui().messageBox({ContributionAdjustment::kTitle, ContributionAdjustment::endMessage(last_, r), Buttons::Ok,
                   MessageIcon::Information, 0});
}

}  // namespace zev::payments
