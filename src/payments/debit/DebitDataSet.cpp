#include "payments/debit/DebitDataSet.h"

#include "base/StringUtil.h"
#include "xbase/StandardIndexes.h"

namespace zev::payments::debit {

Result<DebitDataSet> DebitDataSet::open(xbase::Environment& env, const std::filesystem::path& dir) {
  DebitDataSet s;
  if (!env.hasIndexOpener()) xbase::StandardIndexes::install(env);
  const std::pair<const char*, xbase::WorkArea**> tables[] = {
      {"MITGLIED", &s.mitglied}, {"MITGBANK", &s.mitgbank}, {"RECHTSCH", &s.rechtsch}, {"JOURNAL", &s.journal},
      {"LSCONTRL", &s.lscontrl}, {"NONZAHL", &s.nonzahl},   {"ZEVSEPA", &s.zevsepa},   {"ZEVSTAM2", &s.zevstam2},
      {"BANKOLD", &s.bankold},   {"ZEVSTAM1", &s.zevstam1},
  };
  for (const auto& [name, area] : tables) {
    auto opened = env.open(env.platform().resolveCase(dir / (std::string(name) + ".DBF")));
    if (!opened) return Status(opened.status().code(), "Die Tabelle " + std::string(name) +
                                                           " kann nicht geöffnet werden: " + opened.status().message());
    *area = *opened;
  }
  return s;
}

Result<AssociationDebitSettings> DebitDataSet::settings() const {
  AssociationDebitSettings a;
  ZEV_ASSIGN_OR_RETURN(a.variant, data::AssociationVariant::read(*zevstam1));
  ZEV_ASSIGN_OR_RETURN(std::string jh1, zevstam1->getText("JH1"));
  a.accountingYear = static_cast<int>(std::strtol(std::string(trim(jh1)).c_str(), nullptr, 10));
  ZEV_ASSIGN_OR_RETURN(std::string upd20, zevstam1->getText("UPD20"));
  a.spreadRateOverFees = trim(upd20) == "N";
  ZEV_ASSIGN_OR_RETURN(Decimal resource, zevstam1->getDecimal("RESOURCE"));
  a.region = sepa::holidayRegionFromResource(static_cast<int>(resource.rescaled(0).units()));
  return a;
}

}  // namespace zev::payments::debit
