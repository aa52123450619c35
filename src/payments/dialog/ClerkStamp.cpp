#include "payments/dialog/ClerkStamp.h"

#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"

namespace zev::payments {

void bindClerkStamp(fw::Dialog& dialog, fw::RecordFields& fields, app::MainWindow& app, int id,
                    const std::string* mandant) {
  auto get = [&fields](int64_t rec) {
    fw::Value g = rec > 0 ? fields.readField(rec, "GUELTIG") : fw::Value();
    fw::Value s = rec > 0 ? fields.readField(rec, "SACHB") : fw::Value();
    std::string clerk = s.isText() ? std::string(trim(s.text())) : std::string();
    std::string date = g.isDate() && !g.date().isEmpty() ? g.date().toGerman() : std::string();
    // A record never saved has no stamp.
    return fw::Value(clerk.empty() && date.empty() ? std::string() : "SB: " + clerk + " - " + date);
  };
  auto set = [&dialog, &fields, &app, mandant](int64_t rec, const fw::Value&) -> Status {
    if (!fields.fieldSpec("SACHB")) return Status::ok();
    auto g = dialog.saveField(rec, fw::Value(app.platform().today()), "GUELTIG");
    if (!g.isOk()) return g.status();
    auto c = dialog.saveField(rec, fw::Value(common::clerkText(app.tableFacts())), "SACHB");
    if (!c.isOk()) return c.status();
    if (mandant) {
      auto m = dialog.saveField(rec, fw::Value(*mandant), "MDT");
      if (!m.isOk()) return m.status();
    }
    return Status::ok();
  };
  dialog.addControl(id, nullptr, get, set, fw::kNeverEditable);
  dialog.setTextColour(id, fw::kGrey);
}

}  // namespace zev::payments
