#include "letters/MemberSource.h"

namespace zev::letters {

std::string unknownReference(std::string_view table, std::string_view name) {
  return "Unbekannter Datenbezug: >" + std::string(table) + "->" + std::string(name) + "<";
}

}  // namespace zev::letters
