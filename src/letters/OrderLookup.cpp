#include "letters/OrderLookup.h"

#include <cctype>

#include "base/StringUtil.h"
#include "xbase/IndexCommands.h"

namespace zev::letters {

int orderKeyedBy(const xbase::WorkArea& area, std::string_view field) {
  for (int n = 1; n <= static_cast<int>(area.orderCount()); ++n) {
    const std::string key = toUpperAscii(trim(xbase::IndexCommands::indexKey(area, n)));
    if (!key.starts_with(field)) continue;
    if (key.size() == field.size()) return n;
    const unsigned char next = static_cast<unsigned char>(key[field.size()]);
    if (!std::isalnum(next) && next != '_') return n;
  }
  return 0;
}

Result<bool> seekKeyedBy(xbase::WorkArea& area, std::string_view field, const std::string& keyCp850) {
  const int order = orderKeyedBy(area, field);
  if (order == 0) {
    return Status::notFound("Keine Sortierung nach " + std::string(field) + " für " + area.alias() + ".");
  }
  const int before = area.orderNumber();
  if (before != order) ZEV_RETURN_IF_ERROR(area.setOrder(order));
  auto found = area.seek(xbase::SeekKey::ofText(keyCp850));
  if (before != order) ZEV_RETURN_IF_ERROR(area.setOrder(before));
  return found;
}

}  // namespace zev::letters
