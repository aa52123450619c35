#include "data/RecordChangeNotice.h"

#include <random>

#include "base/StringUtil.h"

namespace zev::data {
namespace {

constexpr const char* kSection = "DBF_Rec_Change";
constexpr const char* kKey = "Change";

}  // namespace

RecordChangeNotice::RecordChangeNotice(Platform& platform, IniFile& central) : platform_(platform), central_(central) {
  std::random_device rd;
  id_ = std::to_string(platform_.now().secondsOfDay) + "_" + std::to_string(rd() % 1000000);
  lastSeen_ = central_.getString(kSection, kKey, "");
}

std::string RecordChangeNotice::format(const std::string& id, int seconds, const std::string& alias, uint32_t recNo,
                                       RecordAction action) {
  return id + "\\" + std::to_string(seconds) + "\\" + alias + "\\" + std::to_string(recNo) + "\\" +
         std::to_string(static_cast<int>(action));
}

Status RecordChangeNotice::announce(const std::string& alias, uint32_t recNo, RecordAction action) {
  std::string value = format(id_, platform_.now().secondsOfDay, alias, recNo, action);
  Status s = central_.writeString(kSection, kKey, value);
  if (s.isOk()) lastSeen_ = value;
  return s;
}

std::optional<RecordChangeNotice::Change> RecordChangeNotice::poll(xbase::Environment& env) {
  std::string value = central_.getString(kSection, kKey, "");
  if (value.empty() || value == lastSeen_) return std::nullopt;
  lastSeen_ = value;
  auto parts = split(value, '\\');
  if (parts.size() != 5 || parts[0] == id_) return std::nullopt;
  Change c;
  c.alias = toUpperAscii(trim(parts[2]));
  int action = 0;
  try {
    c.recNo = static_cast<uint32_t>(std::stoul(parts[3]));
    action = std::stoi(parts[4]);
  } catch (...) {
    return std::nullopt;  // a damaged notice is passed over
  }
  xbase::WorkArea* a = env.area(c.alias);
  if (!a) return std::nullopt;
  c.area = a->number();
  switch (action) {
    case 1001:
      c.action = RecordAction::New;
      c.message = kMsgNew;
      break;
    case 1009:
      c.action = RecordAction::Deleted;
      c.message = a->hidesDeleted() ? kMsgChanged : kMsgDeleted;
      break;
    default:
      c.action = RecordAction::Changed;
      c.message = kMsgChanged;
  }
  return c;
}

}  // namespace zev::data
