#include "members/Consultation.h"

#include <algorithm>
#include <cstdio>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "data/KeptPosition.h"
#include "xbase/FieldText.h"

namespace zev::members {
namespace {

bool sameMember(const xbase::WorkArea& a, std::string_view nr) { return xbase::fieldText(a, "MITGNR") == trim(nr); }

}  // namespace

ConsultationDefaults Consultation::defaults(xbase::WorkArea& beratung, xbase::WorkArea* eigentum,
                                            std::string_view cMitgnr) {
  ConsultationDefaults d;
  {
    // The last record of the table: the consultation entered last.
    data::KeptPosition keep(beratung);
    if (beratung.setOrder(0).isOk() && beratung.goBottom().isOk() && !beratung.eof()) {
      d.bstelle = xbase::fieldText(beratung, "BSTELLE");
      d.beraterkz = xbase::fieldText(beratung, "BERATERKZ");
      d.berater = xbase::fieldText(beratung, "BERATER");
      d.bdatum = beratung.getDate("BDATUM").valueOr(Date());
    }
  }
  if (eigentum && eigentum->orderCount() > 0) {
    data::KeptPosition keep(*eigentum);
    if (eigentum->setOrder(1).isOk()) {
      auto found = common::seekMemberNumber(*eigentum, cMitgnr);
      if (found.isOk() && *found)
        d.eigentum = padRight(xbase::fieldText(*eigentum, "OBJEKT"), 4) + xbase::fieldText(*eigentum, "LAGE");
    }
  }
  return d;
}

std::string Consultation::sortKey(Date bdatum, int secondsSinceMidnight) {
  if (bdatum.isEmpty()) return formatStr(Decimal(0, 10), 12, 10);
  const int64_t n = static_cast<int64_t>(bdatum.year()) * 10000 + bdatum.month() * 100 + bdatum.day();
  const int64_t days = (100000000000000000LL + n / 2) / n;  // 10000000 with 10 decimals
  // The time of entry orders the consultations of one day. Its share stays
  // below the step between two days (about 230 units of 1e-10 up to 2099):
  // seconds / 4000000000000, in units of 1e-10 seconds / 400 (at most 215).
  const int64_t secs = std::clamp(secondsSinceMidnight, 0, 86399) / 400;
  return formatStr(Decimal(days - secs, 10), 12, 10);
}

Result<int> Consultation::count(xbase::WorkArea& beratung, std::string_view cMitgnr) {
  data::KeptPosition keep(beratung);
  ZEV_RETURN_IF_ERROR(beratung.setOrder("IMIBERAT"));
  auto found = common::seekMemberNumber(beratung, cMitgnr);
  if (!found.isOk()) return found.status();
  int n = 0;
  while (*found && !beratung.eof() && sameMember(beratung, cMitgnr)) {
    ++n;
    if (!beratung.skip(1).isOk()) break;
  }
  return n;
}

std::string Consultation::weekday(Date d) { return d.isEmpty() ? std::string() : germanWeekdayName(d.dayOfWeek()); }

Result<std::string> Consultation::nextProceedingNumber(xbase::WorkArea& beihilfe, std::string_view cMitgnr) {
  data::KeptPosition keep(beihilfe);
  ZEV_RETURN_IF_ERROR(beihilfe.setOrder("IMIBEIHI"));
  auto found = common::seekMemberNumber(beihilfe, cMitgnr);
  if (!found.isOk()) return found.status();
  int highest = 0;
  while (*found && !beihilfe.eof() && sameMember(beihilfe, cMitgnr)) {
    highest = std::max(highest, std::atoi(xbase::fieldText(beihilfe, "VERFNR").c_str()));
    if (!beihilfe.skip(1).isOk()) break;
  }
  if (highest >= 99) return Status::invalid("Keine weitere Verfahrensnr. möglich (höchstens 99).");
  char buf[4];
  std::snprintf(buf, sizeof buf, "%2d", highest + 1);
  return std::string(buf);
}

Result<int> Consultation::proceedingCount(xbase::WorkArea& beihilfe, std::string_view cMitgnr) {
  data::KeptPosition keep(beihilfe);
  ZEV_RETURN_IF_ERROR(beihilfe.setOrder("IMIBEIHI"));
  auto found = common::seekMemberNumber(beihilfe, cMitgnr);
  if (!found.isOk()) return found.status();
  int n = 0;
  while (*found && !beihilfe.eof() && sameMember(beihilfe, cMitgnr)) {
    ++n;
    if (!beihilfe.skip(1).isOk()) break;
  }
  return n;
}

}  // namespace zev::members
