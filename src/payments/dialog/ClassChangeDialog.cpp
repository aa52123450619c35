#include "payments/dialog/ClassChangeDialog.h"

#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "framework/MaskedField.h"
#include "payments/DuesClassChange.h"
#include "payments/DuesRates.h"
#include "payments/DuesTables.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

constexpr const char* kHinweis = "Hinweis";

}  // namespace

ClassChangeDialog::ClassChangeDialog(fw::Application& app, fw::Dialog* opener, int64_t record)
    : Dialog(app, "BKLASSE_M11", opener), zev_(static_cast<app::MainWindow&>(app)), record_(record) {
  setCaptionText("Beitragsklasse");
  lDisableParent = opener != nullptr;
}

void ClassChangeDialog::declare(fw::DialogLayout& d) {
  d.row().text(kOldText, "", 40);
  d.row().masked(kNewClass, "Neue Beitragsklasse", "XX", 3);
  d.row().date(kDate, "Neuer Beitrag ist gültig ab");
  d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
}

void ClassChangeDialog::onInitDialog() {
  Dialog::onInitDialog();
  xbase::WorkArea& m = *zev_.data().oMitglieder->area();
  data::KeptPosition keep(m);
  if (m.goTo(static_cast<uint32_t>(record_)).isOk()) oldClass_ = trimmed(m.getText("BEITART").valueOr(""));
  setText(kOldText, "Ändern der Beitragsklasse >" + oldClass_ + "< in");
  setText(kNewClass, oldClass_);
  setText(kDate, zev_.platform().today().toGerman());
  setFocus(kNewClass);
}

void ClassChangeDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == fw::IDOK) {
    ok();
    return;
  }
  if (notifyCode == fw::BN_CLICKED && id == fw::IDCANCEL) {
    finish(false);
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

void ClassChangeDialog::onCloseRequest() { finish(false); }

void ClassChangeDialog::ok() {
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
      ui().messageBox({kHinweis, "Tabellen für den Beitrag fehlen.", Buttons::Ok, MessageIcon::Exclamation, 0});
      return;
    }
  xbase::WorkArea& m = *d.oMitglieder->area();
  data::KeptPosition keep(m);
  auto tell = [&](const std::string& text, int focus) {
    ui().messageBox({kHinweis, text, Buttons::Ok, MessageIcon::Exclamation, 0});
    if (focus) setFocus(focus);
  };
  std::string klasse = toUpperAscii(trimmed(getText(kNewClass)));
  Date date;
  if (fw::MaskedField* f = masked(kDate)) {
    f->finishEntry();
    fw::Value v = f->getValue();
    if (v.isDate()) date = v.date();
  }
  if (!m.goTo(static_cast<uint32_t>(record_)).isOk()) return release();
  auto member = ClassChangeMember::read(m);
  if (!member.isOk()) {
    tell(member.status().message(), 0);
    return release();
  }
  bool lift = false;
  if (member->exempt) {
    if (ui().messageBox({"Frage", DuesClassChange::kExemptQuestion, Buttons::YesNo, MessageIcon::Question, 0}) !=
        fw::Answer::Yes) {
      setText(kNewClass, "");
      release();
      finish(false);
      return;
    }
    lift = true;
  }
  ClassChangeSettings settings;
  if (d.oZev && d.oZev->area()) {
    xbase::WorkArea& z = *d.oZev->area();
    settings.shortClass = trimmed(z.getText("BKLKURZM").valueOr(""));
    settings.debtorClass = trimmed(z.getText("BKLSCHULDN").valueOr(""));
  }
  settings.currentYear = zev_.aZevJahre[0];
  auto rates = DuesRates::load(*beitrag->area(), 'B', klasse);
  if (!rates.isOk()) {
    tell(rates.status().message(), 0);
    return release();
  }
  auto plan = DuesClassChange::plan(*member, klasse, date, *rates, settings, lift);
  if (!plan.isOk()) {
    tell(plan.status().message(), plan.status().message().find("Datum") != std::string::npos ? kDate : kNewClass);
    return release();
  }
  BookingAnswer answer = BookingAnswer::Yes;
  if (plan->kind == ClassChangeKind::FreeAmount) {
    if (ui().messageBox({DuesClassChange::kTitleNeueKlasse, DuesClassChange::freeAmountQuestion(*plan),
                         Buttons::YesNo, MessageIcon::Question, 0}) != fw::Answer::Yes)
      return release();
  } else {
    if (ui().messageBox({"Frage", DuesClassChange::kConfirmQuestion, Buttons::YesNo, MessageIcon::Question, 0}) !=
        fw::Answer::Yes)
      return release();
    if (std::string q = DuesClassChange::bookingQuestion(*plan); plan->kind == ClassChangeKind::Immediate && !q.empty()) {
      fw::Answer a = ui().messageBox({DuesClassChange::kTitleBuchung, q, Buttons::YesNoCancel, MessageIcon::Question, 0});
      if (a == fw::Answer::Cancel) {
        release();
        finish(false);
        return;
      }
      answer = a == fw::Answer::Yes ? BookingAnswer::Yes : BookingAnswer::No;
    }
  }
  DuesTables tables{m, *journal->area(), *bank->area(), *rechtsch->area(), *beitrag->area()};
  Status applied = DuesClassChange::apply(tables, *plan, answer, ui(), zev_.tableFacts(), zev_.platform().today());
  release();
  if (!applied.isOk()) {
    tell(applied.message(), 0);
    return;
  }
  finish(true);
}

void ClassChangeDialog::finish(bool changed) {
  if (done_) return;
  done_ = true;
  auto call = onClosed;
  destroy();
  if (call) call(changed);
}

}  // namespace zev::payments
