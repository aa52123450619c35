#include "framework/DbViewRegistry.h"

#include "framework/LookupTypes.h"
#include "framework/StandardDbViews.h"

namespace zev::fw {

const DbViewRegistry& DbViewRegistry::standard() {
  static const DbViewRegistry registry = withStandardTypes();
  return registry;
}

DbViewRegistry DbViewRegistry::withStandardTypes() {
  DbViewRegistry r;
  StandardDbViews::addTo(r);
  return r;
}

void DbViewRegistry::registerView(int type, DbViewFactory factory) { factories_[type] = std::move(factory); }

void DbViewRegistry::registerMaintenance(int type, DbViewMaintenance maintenance) {
  maintenance_[type] = std::move(maintenance);
}

void DbViewRegistry::registerLookupMaintenance(DbViewMaintenance maintenance) {
  lookupMaintenance_ = std::move(maintenance);
}

std::vector<int> DbViewRegistry::types() const {
  std::vector<int> out;
  for (const auto& [type, f] : factories_) out.push_back(type);
  return out;
}

Result<DbViewSpec> DbViewRegistry::resolve(const DbViewRequest& request) const {
  auto it = factories_.find(request.nTypDb);
  if (it == factories_.end())
    return Status::notFound("Die Übersicht " + std::to_string(request.nTypDb) + " gibt es in diesem Programm nicht.");
  return it->second(request);
}

DbViewMaintenance DbViewRegistry::maintenanceFor(int type, const std::string& code) const {
  if (auto it = maintenance_.find(type); it != maintenance_.end()) return it->second;
  if (!code.empty() && LookupTypes::isLookupCode(code)) return lookupMaintenance_;
  return {};
}

bool DbViewRegistry::passwordGiven(const std::string& code) const {
  std::string title = LookupTypes::passwordTitle(code);
  if (title.empty()) return true;
  return passwordCheck_ && passwordCheck_(1, title);
}

}  // namespace zev::fw
