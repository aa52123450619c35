#include "common/OrderFunctions.h"

#include <array>
#include <utility>

#include "base/StringUtil.h"

namespace zev::common {
namespace {

// The five tables with their order arrays, in the places of aIndexOrder.
std::array<std::pair<xbase::WorkArea*, const std::vector<std::string>*>, 5> fiveTables(data::AppData& app) {
  static const std::vector<std::string> kRechtsch{"IMIRECHT"};
  auto areaOf = [](const data::SharedTable::Ptr& t) { return t ? t->area() : nullptr; };
  return {{{areaOf(app.oMitglieder), &app.aIndMitglied},
           {areaOf(app.oMitgBank), &app.aIndMitgbank},
           {areaOf(app.oMiPers2), &app.aIndMiPerson},
           {areaOf(app.oMiRecht), &kRechtsch},
           {areaOf(app.oRbrakte), &app.aIndRbR}}};
}

}  // namespace

int orderOfTag(Ui& ui, const std::vector<std::string>& aOrders, const xbase::WorkArea& area,
                std::source_location caller) {
  if (const xbase::OrderSource* order = area.currentOrder()) {
    for (size_t i = 0; i < aOrders.size(); ++i)
      if (equalsIgnoreCase(aOrders[i], order->tagName())) return static_cast<int>(i) + 1;
  }
  ui.messageBox({"Hinweis",
                 "Keinen Index für " + area.alias() + ".DBF in " + caller.function_name() + " gefunden!",
                 Buttons::Ok, MessageIcon::Information, 0});
  return 0;
}

Status saveAndSetOrders(data::AppData& app, Ui& ui, std::source_location caller) {
  if (app.aIndexOrder.size() < 5) app.aIndexOrder.resize(5, 0);
  size_t place = 0;
  for (auto [area, orders] : fiveTables(app)) {
    int& saved = app.aIndexOrder[place++];
    saved = 0;
    if (!area || orders->empty()) continue;
    saved = place == 4 ? 1 : orderOfTag(ui, *orders, *area, caller);
    ZEV_RETURN_IF_ERROR(area->setOrder(orders->front()));
  }
  return Status::ok();
}

Status restoreOrders(data::AppData& app) {
  size_t place = 0;
  for (auto [area, orders] : fiveTables(app)) {
    const int saved = place < app.aIndexOrder.size() ? app.aIndexOrder[place] : 0;
    ++place;
    if (!area || saved <= 0 || static_cast<size_t>(saved) > orders->size()) continue;
    ZEV_RETURN_IF_ERROR(area->setOrder((*orders)[static_cast<size_t>(saved) - 1]));
  }
  return Status::ok();
}

}  // namespace zev::common
