#include "data/AppendedRow.h"

namespace zev::data {

Status takeBackAppendedRow(xbase::WorkArea& area) {
  // Reading the record again may fail as the write did; the deletion mark
  // below takes the row back all the same, so only its outcome counts.
  (void)area.revert();
  ZEV_RETURN_IF_ERROR(area.deleteRecord());
  return area.flush();
}

std::string rowLeftBehindText(const std::string& table, uint32_t recNo, const Status& why) {
  return "Der unvollständige Datensatz " + std::to_string(recNo) + " in " + table +
         " konnte nicht zurückgenommen werden und muss geprüft werden.\r\n" + why.message();
}

}  // namespace zev::data
