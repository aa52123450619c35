#include "members/dialog/PremiumClassDialog.h"

#include "base/StringUtil.h"
#include "common/AmountFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/MaskedField.h"
#include "framework/TableViewDialog.h"
#include "members/InsuranceBooking.h"
#include "members/PremiumComputation.h"
#include "payments/DuesRates.h"
#include "payments/dialog/RateDialog.h"
#include "base/Trimmed.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

using fw::Answer;
using fw::Value;

}  // namespace

PremiumClassDialog::PremiumClassDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr)
    : Dialog(app, "BKLASSE_M11", opener), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Prämienklasse");
  lDisableParent = opener != nullptr;
}

void PremiumClassDialog::declare(fw::DialogLayout& d) {
  d.row().text(kText, "", 40).masked(kKlasse, "", "XX", 3).picker(kPick);
  d.row().text(kDateCaption, "", 26).date(kDate, "");
  d.buttons().button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
}

void PremiumClassDialog::onInitDialog() {
  Dialog::onInitDialog();
  data::AppData& d = zev_.data();
  std::string beitart;
  if (xbase::WorkArea* r = d.oMiRecht ? d.oMiRecht->area() : nullptr) {
    data::KeptPosition keep(*r);
    if (InsuranceBooking::find(*r, mitgnr_)) oldClass_ = xbase::fieldText(*r, "PKL");
  }
  if (xbase::WorkArea* m = d.oMitglieder ? d.oMitglieder->area() : nullptr) {
    data::KeptPosition keep(*m);
    if (m->setOrder("IMITGNR").isOk())
      if (auto f = common::seekMemberNumber(*m, mitgnr_); f.isOk() && *f) beitart = xbase::fieldText(*m, "BEITART");
  }
  setText(kText, "Ändern der Prämienklasse >" + oldClass_ + "< in ");
  setText(kKlasse, beitart);
  setText(kDateCaption, "Neue Prämie ist gültig ab");
  Date jh1 = zev_.aZevJahre[0];
  if (!jh1.isEmpty()) setText(kDate, Date::fromYmd(jh1.year() + 1, 1, 1).toGerman());
  setFocus(kKlasse);
}

bool PremiumClassDialog::ask(const std::string& title, const std::string& text) {
  return ui().messageBox({title, text, Buttons::YesNo, MessageIcon::Question, 0}) == Answer::Yes;
}

bool PremiumClassDialog::run() {
  data::AppData& d = zev_.data();
  MemberTables tables(d.session(), d);
  if (!tables.open()) return false;
  auto journal = tables.openExtra("JOURNAL");
  auto beitrag = tables.openExtra("BEITRAG");
  if (!journal || !beitrag) return false;
  xbase::WorkArea& r = tables.rechtsch();
  if (!InsuranceBooking::find(r, mitgnr_)) {
    zev_.notice().init("Kein RS-Satz für " + mitgnr_ + " gespeichert ! ", hwnd());
    return false;
  }
  const Date ender = r.getDate("ENDER").valueOr(Date()), prmgab = r.getDate("PRMGAB").valueOr(Date());
  const Money oldYearly = r.getMoney("PRM1").valueOr(Money());
  const Date jh1 = zev_.aZevJahre[0];
  std::string klasse = trimmed(getText(kKlasse));
  fw::MaskedField* dm = masked(kDate);
  if (dm) dm->finishEntry();
  Value dv = dm ? dm->getValue() : Value();
  const Date date = dv.isDate() ? dv.date() : Date();
  InsuranceBooking booking(ui(), zev_.tableFacts(), tables, *journal->area(), zev_.platform().today());

  if (!ender.isEmpty() && ender.year() < jh1.year()) {
    ui().info("Hinweis", "Rechtsschutz bereits beendet !");
    return false;
  }
  if (PremiumComputation::includedInDues(oldClass_) && !ask("Frage", "Prämie ist im Beitrag enthalten, aufheben ?")) {
    finish(false);
    return true;
  }
  if (!klasse.empty() && klasse.front() == 'X') {
    if (ask("Neue Prämienklasse",
            "Prämienklasse wird auf >" + klasse + "< geändert!\r\nJahresprämie anschließend setzen."))
      finish(booking.setClassOnly(mitgnr_, klasse, false));
    return true;
  }
  using CD = PremiumComputation::ChangeDate;
  const CD when = date.isEmpty() ? CD::Backdated : PremiumComputation::checkChangeDate(date, prmgab, jh1);
  switch (when) {
    case CD::BeforePremiumStart:
      ui().info("Hinweis", "Datum kleiner als >Prämie gültig ab< " + prmgab.toGerman());
      return false;
    case CD::Backdated:
      ui().info("Hinweis", "Rückdatieren nicht erlaubt, Datum kleiner " + Date::fromYmd(jh1.year(), 1, 1).toGerman());
      return false;
    case CD::TooLate:
      ui().info("Hinweis", "Vordatieren über den nächsten Januar hinaus nicht möglich.");
      return false;
    default: break;
  }
  const bool scheduled = when == CD::Scheduled;
  if (PremiumComputation::includedInDues(klasse)) {
    if (!scheduled && !InsuranceBooking::openSum(r, mitgnr_).isZero())
      ui().info("Hinweis", "Noch offene Prämien vorhanden, bitte glattstellen.");
    finish(booking.setClassOnly(mitgnr_, "* ", scheduled));
    return true;
  }
  auto rates = payments::DuesRates::load(*beitrag->area(), 'R', klasse);
  if (!rates.isOk() || rates->empty()) {
    ui().info("Hinweis", "Prämienklasse >" + klasse + "< nicht bekannt !");
    return false;
  }
  if (!ask("Frage", "Eingaben so korrekt ?")) return false;
  auto newYearly = rates->amountAt(date);
  if (!newYearly) {
    ui().info("Hinweis", "Keine Prämie für Klasse >" + klasse + "< ab " + date.toGerman() + " gefunden !");
    return false;
  }
  InsuranceBooking::ClassChange c{klasse, date, *newYearly, scheduled, false, Money()};
  if (!scheduled) {
    c.amount = PremiumComputation::changeAmount(oldYearly, *newYearly, date, ender, jh1);
    Answer a = ui().messageBox({"Buchungshinweis",
                                "Mitglied: " + mitgnr_ + " erhält " +
                                    (c.amount < Money() ? "eine Gutschrift" : "ein Prämiensoll") + " von " +
                                    common::formatAmount(-c.amount) + " ",
                                Buttons::YesNoCancel, MessageIcon::Question, 0});
    if (a == Answer::Cancel) return false;
    c.book = a == Answer::Yes;
  }
  finish(booking.changeClass(mitgnr_, c));
  return true;
}

void PremiumClassDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    if (id == fw::IDOK) {
      (void)run();
      return;
    }
    if (id == fw::IDCANCEL) {
      finish(false);
      return;
    }
    if (id == kPick) {
      fw::TableViewDialog* view = fw::TableViewDialog::openInSlot(
          zev_, zev_.slotDialog(1), payments::RateDialog::viewsWithMaintenance(zev_), zev_.data(), this, 9, "RSPR",
          [this](fw::TableViewDialog& v) {
            Value k = v.field("KLASSE");
            setText(kKlasse, k.isText() ? trimmed(k.text()) : std::string());
          },
          Value(getText(kKlasse)));
      if (view) zev_.setSlot(1, view);
      return;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void PremiumClassDialog::onCloseRequest() { finish(false); }

void PremiumClassDialog::finish(bool changed) {
  if (done_) return;
  done_ = true;
  auto call = onClosed;
  destroy();
  if (call) call(changed);
}

}  // namespace zev::members
