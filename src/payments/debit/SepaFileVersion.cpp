#include "payments/debit/SepaFileVersion.h"

#include "base/StringUtil.h"

namespace zev::payments::debit {

std::string SepaFileVersion::keyOf(const std::string& masterKey) {
  return "Konto" + std::string(trim(masterKey));
}

std::optional<sepa::PainVersion> SepaFileVersion::parse(std::string_view text) {
  const std::string_view t = trim(text);
  if (t == "08" || t == sepa::painName(sepa::PainVersion::Pain008_001_08)) return sepa::PainVersion::Pain008_001_08;
  if (t == "02" || t == sepa::painName(sepa::PainVersion::Pain008_001_02)) return sepa::PainVersion::Pain008_001_02;
  return std::nullopt;
}

sepa::PainVersion SepaFileVersion::of(IniFile& dataIni, const std::string& masterKey) {
  if (auto v = dataIni.find(kSection, keyOf(masterKey))) {
    if (auto version = parse(*v)) return *version;
  }
  return parse(dataIni.getString("Einstellungen", "LS-SEPA-Version")).value_or(sepa::PainVersion::Pain008_001_08);
}

Status SepaFileVersion::store(IniFile& dataIni, const std::string& masterKey, sepa::PainVersion version) {
  return dataIni.writeString(kSection, keyOf(masterKey), std::string(sepa::painName(version)));
}

}  // namespace zev::payments::debit
