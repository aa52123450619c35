#include "common/HistoryFunctions.h"

#include "base/CodePage.h"
#include "base/Decimal.h"
#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"

namespace zev::common {

std::string historySortKey(Date dEreignis, int nSeconds) {
  if (dEreignis.isEmpty()) return formatStr(Decimal(0, 11), 13, 11);
  // 20000000 / (yyyymmdd + s / 100000) = 2e12 / (yyyymmdd * 1e5 + s), with
  // 11 decimals: 2e23 / (yyyymmdd * 1e5 + s), rounded half up.
  const unsigned __int128 ymd = static_cast<unsigned>(dEreignis.year()) * 10000u +
                                static_cast<unsigned>(dEreignis.month()) * 100u +
                                static_cast<unsigned>(dEreignis.day());
  const unsigned __int128 den = ymd * 100000u + static_cast<unsigned>(nSeconds < 0 ? 0 : nSeconds);
  unsigned __int128 num = 2;
  for (int i = 0; i < 23; ++i) num *= 10;
  const auto units = static_cast<int64_t>((num + den / 2) / den);
  return formatStr(Decimal(units, 11), 13, 11);
}

bool isHistoryKindUsable(xbase::WorkArea& hprofile, std::string_view cId) {
  const std::string id(trim(cId));
  if (id.empty()) return false;
  auto found = hprofile.seek(xbase::SeekKey::ofText(utf8ToCp850(id)));
  if (!found.isOk() || !*found) return false;
  // The key is compared in full: "07" must not find "0701".
  auto stored = hprofile.getText("ID");
  if (!stored.isOk() || trim(*stored) != id) return false;
  auto aktiv = hprofile.getText("AKTIV");
  return !aktiv.isOk() || trim(*aktiv) != "N";
}

bool appendHistoryEntry(data::SharedTable& historie, const AppFacts& facts, DateTime now, std::string_view cId,
                  std::string_view cMitgnr, std::string_view cBaustein, Date dEreignis, Money nWert,
                  std::string_view cBemerkung) {
  return historie.appendRecord([&](xbase::WorkArea& a) -> Status {
    ZEV_RETURN_IF_ERROR(a.putText("MITGNR", trim(cMitgnr)));
    ZEV_RETURN_IF_ERROR(a.putText("ID", trim(cId)));
    ZEV_RETURN_IF_ERROR(a.putText("BAUSTEIN", trim(cBaustein)));
    ZEV_RETURN_IF_ERROR(a.putDate("EREIGNIS", dEreignis));
    ZEV_RETURN_IF_ERROR(a.putText("ZEIT", now.timeText()));
    ZEV_RETURN_IF_ERROR(a.putText("IDINDEX", historySortKey(dEreignis, now.secondsOfDay)));
    ZEV_RETURN_IF_ERROR(a.putMoney("WERT", nWert));
    ZEV_RETURN_IF_ERROR(a.putText("BEMERKUNG", cBemerkung));
    return a.putText("SB", clerkText(facts));
  });
}

}  // namespace zev::common
