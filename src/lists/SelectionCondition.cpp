#include "lists/SelectionCondition.h"

#include "selection/MemberSelection.h"

namespace zev::lists {

ConditionFactory selectionConditionFactory(Ui* ui) {
  return [ui](const std::string& condition, const ListAreas& areas,
              data::DataSession& session) -> Result<ListCondition> {
    if (areas.walked != areas.mitglied && areas.miperson) {
      // The notes list: fields of the note.
      auto c = MemberListRun::expressionCondition(condition, areas, session);
      if (!c && ui) {
        auto m = selection::selectionRejection(c.status().message());
        ui->messageBox({m.title, m.text, Buttons::Ok, m.icon, 0});
      }
      return c;
    }
    selection::MemberSelectionSetup setup;
    setup.mitglied = areas.mitglied;
    setup.resolver = &session.env();
    setup.rechtsch = areas.rechtsch;
    setup.platform = &session.platform();
    setup.also(areas.rechtsch, "IMIRECHT").also(areas.mitgbank, "IMIMITGB");
    // The second persons' list walks MIPERSON itself: it is not moved.
    if (areas.miperson) setup.also(areas.miperson, "IMIPERS2");
    for (const auto& [area, tag] : areas.manyRows) setup.eachRowOf(area, tag);
    auto sel = selection::MemberSelection::prepare(condition, std::move(setup), ui);
    if (!sel) return sel.status();
    std::shared_ptr<selection::MemberSelection> shared(std::move(*sel));
    ListCondition c;
    c.test = [shared]() { return shared->selects(); };
    c.keep = shared;
    return c;
  };
}

}  // namespace zev::lists
