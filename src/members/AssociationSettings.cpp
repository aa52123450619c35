#include "members/AssociationSettings.h"

#include "base/StringUtil.h"
#include "common/TextFunctions.h"
#include "xbase/WorkArea.h"
#include "xbase/expr/Expression.h"
#include "xbase/expr/LogicMode.h"

namespace zev::members {

const std::vector<OptionFlag>& AssociationSettings::optionFlags() {
  static const std::vector<OptionFlag> flags = {
      {2013, "PLZ", "Orte anhand der PLZ ermitteln"},
      {2070, "UPD22", "Orte mit Ortszusatz speichern"},
      {2017, "UPD03", "Passwortabfrage vor dem Löschen der Mitgl.Nr."},
      {2019, "UPD02", "Neue Mitglieds-Nr. vorschlagen"},
      {2055, "UPD14", "Neue Verweis-, Vermieter-Nr. vorschlagen"},
      {2015, "UPD06", "Standard Buchungstexte verwenden"},
      {2047, "UPD17", "Buchen mit periodengerechter Abgrenzung"},
      {2012, "UPD21", "Löschen der Mahnstufe beim Buchen"},
      {2009, "UPD07", "Dialog Anlagen für gespeicherte Dokumente verwenden"},
      {2045, "UPD15", "Beim MB ist die 2. Person der 2. Antragsgegner"},
      {2018, "UPD01", "Bei MB-Widerspruch gilt das Amtsgericht des Vereinssitzes"},
      {2068, "UPD18", "Begleitprotokoll für MB- und VB-Anträge nicht drucken"},
      {2061, "UPD19", "RbR Kennzeichen anhand von Postleitzahlen ermitteln"},
      {2065, "UPD20", "Bei Ratenzahlung per Lastschrift Gebühren mit einziehen"},
      {2066, "UPD05", "Grund für Rück-LS Kennziffer im Buchungstext speichern"},
      {2067, "UPD23", "Anlagen zum Mitglied in Folge des Erstelldatums zeigen"},
      {2069, "UPD24", "IBAN-NR. teilweise verdeckt drucken"},
      {2072, "UPD25", "PIN für Mitgliedsdaten erzeugen"},
  };
  return flags;
}

const std::vector<std::string>& AssociationSettings::federalStates() {
  static const std::vector<std::string> states = {
      "Baden-Württemberg", "Bayern",          "Berlin",      "Brandenburg",        "Bremen",     "Hamburg",
      "Hessen",            "Mecklenburg-Vorpommern", "Niedersachsen", "Nordrhein-Westfalen", "Rheinland-Pfalz",
      "Saarland",          "Sachsen",         "Sachsen-Anhalt", "Schleswig-Holstein", "Thüringen", "Augsburg"};
  return states;
}

const std::vector<std::string>& AssociationSettings::duesStarts() {
  static const std::vector<std::string> starts = {
      "Monatsanfang",       "Quartalsbeginn",         "Halbjahr", "Jahresanfang", "Aufnahmedatum",
      "Keine Abhängigkeit", "Übernahme Altsystem",    "Übernahme Altsystem und RSV"};
  return starts;
}

Result<bool> AssociationSettings::ensureDebtorClass(xbase::WorkArea& beitrag, const std::string& debtorClass,
                                                   Date yearStart) {
  std::string cls(trim(debtorClass));
  if (cls.empty()) return false;
  for (Status s = beitrag.goTop(); ; s = beitrag.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (beitrag.eof()) break;
    if (trim(beitrag.getText("ART").valueOr("")) == "B" && trim(beitrag.getText("KLASSE").valueOr("")) == cls)
      return false;
  }
  ZEV_RETURN_IF_ERROR(beitrag.appendBlank());
  uint32_t rec = beitrag.recNo();
  Status s = beitrag.putText("ART", "B");
  if (s.isOk()) s = beitrag.putText("KLASSE", cls);
  if (s.isOk()) s = beitrag.putDate("GUELTIGVON", yearStart);
  if (s.isOk()) s = beitrag.putText("DATKEY", yearStart.toDtos());
  if (s.isOk()) s = beitrag.putText("BTEXT", "Schuldner");
  if (s.isOk()) s = beitrag.putDecimal("BETRAG", Decimal(0, 2));
  if (s.isOk()) s = beitrag.commit();
  Status unlocked = beitrag.unlockRecord(rec);
  ZEV_RETURN_IF_ERROR(s);
  ZEV_RETURN_IF_ERROR(unlocked);
  return true;
}

Status AssociationSettings::checkResubmissionCondition(xbase::WorkArea& wvorlage, const std::string& condition) {
  std::string upper = common::toUpperText(trim(condition));
  if (upper.empty()) return Status::ok();
  xbase::expr::CompileOptions options;
  options.area = &wvorlage;
  auto compiled = xbase::expr::Expression::compile(upper, options);
  if (!compiled.isOk()) return compiled.status();
  if (compiled->type() != xbase::expr::ValueType::Logical)
    return Status::invalid("Die Bedingung ergibt keinen Wahrheitswert.");
  ZEV_RETURN_IF_ERROR(wvorlage.goTop());
  if (wvorlage.eof()) return Status::ok();
  xbase::expr::EvalContext ctx;
  ctx.area = &wvorlage;
  for (auto mode : {xbase::expr::LogicMode::AllOr, xbase::expr::LogicMode::AllAnd}) {
    auto v = compiled->evaluateWith(ctx, mode);
    if (!v.isOk()) return v.status();
  }
  return Status::ok();
}

}  // namespace zev::members
