#include "members/dialog/OpenAmountsDialog.h"

#include <memory>

#include "base/StringUtil.h"
#include "common/AmountFunctions.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "framework/MaskedField.h"
#include "members/InsuranceBooking.h"
#include "members/MemberTables.h"
#include "members/PremiumComputation.h"
#include "payments/DuesRates.h"

namespace zev::members {
namespace {

constexpr const char* kAmountPicture = "@E 9999.99";

std::string text(const xbase::WorkArea& a, const char* name) { return std::string(trim(a.getText(name).valueOr(""))); }

std::string year(const Date& d) { return d.isEmpty() ? std::string() : std::to_string(d.year()); }

}  // namespace

OpenAmountsDialog::OpenAmountsDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr)
    : Dialog(app, "OBG_M11", opener), zev_(static_cast<app::MainWindow&>(app)), mitgnr_(std::move(mitgnr)) {
  setCaptionText("Offene Beträge setzen für " + mitgnr_);
  lDisableParent = opener != nullptr;
}

void OpenAmountsDialog::declare(fw::DialogLayout& d) {
  const auto& y = zev_.aZevJahre;  // JH1..JH4, JH0
  auto fee = [&](size_t i, const char* fallback) {
    return zev_.aGebBez[i].empty() ? std::string(fallback) : zev_.aGebBez[i];
  };
  d.row().text(kName, "", 60);
  auto& cols = d.columns();
  auto& dues = cols.group(1901, "Beitrag");
  auto& prem = cols.group(1902, "Prämie");
  auto& fees = cols.group(1903, "Gebühren");
  const std::array<Date, 5> order{y[4], y[0], y[1], y[2], y[3]};
  for (int i = 0; i < 5; ++i) {
    std::string yr = year(order[static_cast<size_t>(i)]);
    dues.row().number(kFirstAmount + i, i == 0 ? "Beitrag " + yr : yr, kAmountPicture);
    prem.row().number(kFirstAmount + 5 + i, i == 0 ? "Prämie " + yr : yr, kAmountPicture);
  }
  const char* fallbacks[] = {"Aufnahmegebühr", "Mahngebühr", "Gebühr 1", "Gebühr 2", "Sonderkosten"};
  for (size_t i = 0; i < 5; ++i)
    fees.row().number(kFirstAmount + 10 + static_cast<int>(i), fee(i, fallbacks[i]), kAmountPicture);
  d.row().edit(kKlasse, "Beitragsklasse", 3, 2).text(kBeitrag, "", 10).text(kPerYear, "", 6);
  d.row().edit(kPkl, "Prämienklasse", 3, 2).text(kPraemie, "", 10);
  d.row().check(kReplace, "Bestehende Journaleinträge löschen");
  d.row().check(kWithoutJournal, "Beträge ohne Journaleintrag setzen");
  d.buttons().button(fw::IDOK, "&Speichern", true).button(fw::IDCANCEL, "Ab&brechen");
}

void OpenAmountsDialog::onInitDialog() {
  Dialog::onInitDialog();
  readMember();
  setText(kName, name_);
  for (int i = 0; i < OpenAmountsTakeover::kAmounts; ++i)
    if (fw::MaskedField* m = masked(kFirstAmount + i))
      m->setValue(fw::Value(entry_.amounts[static_cast<size_t>(i)].toDecimal()));
  setText(kKlasse, entry_.beitart);
  setText(kBeitrag, entry_.beitart.empty() ? std::string("B-frei") : common::formatAmount(entry_.btrg));
  setText(kPerYear, entry_.beitart.empty() ? std::string() : std::string("/Jahr"));
  setText(kPkl, entry_.pkl);
  setText(kPraemie, entry_.insured ? common::formatAmount(entry_.prm1) : std::string("keine"));
  enable(kKlasse, false);
  enable(kPkl, false);
  for (int i = 5; i < 10; ++i) enable(kFirstAmount + i, entry_.insured);
  setCheck(kReplace, zev_.data().variant().keepsPremiumRhythm());
  setCheck(kWithoutJournal, true);
  enable(kWithoutJournal, false);
  setFocus(kFirstAmount);
}

void OpenAmountsDialog::readMember() {
  data::AppData& d = zev_.data();
  xbase::WorkArea* m = d.oMitglieder ? d.oMitglieder->area() : nullptr;
  if (!m) return;
  data::KeptPosition keep(*m);
  if (!m->setOrder("IMITGNR").isOk()) return;
  auto found = common::seekMemberNumber(*m, mitgnr_);
  if (!found.isOk() || !*found) return;
  name_ = text(*m, "NAME") + ", " + text(*m, "VNAME");
  const auto& fields = OpenAmountsTakeover::fields();
  for (int i = 0; i < OpenAmountsTakeover::kAmounts; ++i)
    if (!OpenAmountsTakeover::isPremium(i))
      entry_.amounts[static_cast<size_t>(i)] = m->getMoney(fields[static_cast<size_t>(i)]).valueOr(Money());
  entry_.beitart = text(*m, "BEITART");
  // The yearly amounts valid at the start of the current year (SucheBeitrag,
  // SuchePraemie); the class's first row when none is yet.
  Date jh1 = zev_.aZevJahre[0];
  auto beitrag = data::SharedTable::open(d.session(), d.cBEITRAG);
  auto yearly = [&](char art, const std::string& klasse, const std::string& what) -> Money {
    if (!beitrag || !beitrag->lOK || klasse.empty()) return {};
    auto rates = payments::DuesRates::load(*beitrag->area(), art, klasse);
    if (!rates.isOk() || rates->empty()) return {};
    if (auto a = rates->amountAt(jh1)) return *a;
    ui().messageBox({"Hinweis", what, Buttons::Ok, MessageIcon::Information, 0});
    return rates->first().value_or(Money());
  };
  if (!entry_.beitart.empty())
    entry_.btrg = yearly('B', entry_.beitart,
                         "Zur Beitragsklasse " + entry_.beitart + " kein Beitrag ab " + jh1.toGerman() +
                             " gefunden.\r\nEs wird der aktuelle Beitrag genommen.");
  xbase::WorkArea* r = d.oMiRecht ? d.oMiRecht->area() : nullptr;
  if (r) {
    data::KeptPosition keepR(*r);
    if (InsuranceBooking::find(*r, mitgnr_)) {
      entry_.pkl = text(*r, "PKL");
      entry_.insured = !PremiumComputation::includedInDues(entry_.pkl);
      for (int i = 5; i < 10; ++i)
        entry_.amounts[static_cast<size_t>(i)] = r->getMoney(fields[static_cast<size_t>(i)]).valueOr(Money());
      if (entry_.insured && !PremiumComputation::freeAmount(entry_.pkl))
        entry_.prm1 = yearly('R', entry_.pkl,
                             "Zur Praemienklasse " + entry_.pkl + " keine Prämie ab " + jh1.toGerman() +
                                 " gefunden.\r\nEs wird die aktuelle Prämie genommen.");
      else if (entry_.insured)
        entry_.prm1 = r->getMoney("PRM1").valueOr(Money());
    }
  }
  if (beitrag) beitrag->release();
}

Money OpenAmountsDialog::amount(int index) {
  fw::MaskedField* m = masked(kFirstAmount + index);
  if (!m) return {};
  m->finishEntry();
  fw::Value v = m->getValue();
  return v.isNumber() ? Money::fromDecimal(v.number()) : Money();
}

bool OpenAmountsDialog::save() {
  for (int i = 0; i < OpenAmountsTakeover::kAmounts; ++i) {
    if (OpenAmountsTakeover::isPremium(i) && !entry_.insured) continue;
    entry_.amounts[static_cast<size_t>(i)] = amount(i);
  }
  entry_.replaceJournal = isChecked(kReplace);
  data::AppData& d = zev_.data();
  MemberTables tables(d.session(), d);
  if (!tables.open()) return false;
  auto journal = tables.openExtra("JOURNAL");
  if (!journal) return false;
  common::AppFacts facts = zev_.tableFacts();
  OpenAmountsTakeover t(ui(), facts, tables, *journal->area(), zev_.platform().today());
  return t.save(mitgnr_, entry_);
}

void OpenAmountsDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && (id == fw::IDOK || id == fw::IDCANCEL)) {
    // The dialog closes in either case; a failed save was told.
    finish(id == fw::IDOK && save());
    return;
  }
  Dialog::onCommand(id, notifyCode);
}

void OpenAmountsDialog::onCloseRequest() { finish(false); }

void OpenAmountsDialog::finish(bool saved) {
  if (done_) return;
  done_ = true;
  auto call = onClosed;
  destroy();
  if (call) call(saved);
}

}  // namespace zev::members
