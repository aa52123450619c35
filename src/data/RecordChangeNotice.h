// The change notice between workstations: whoever saves, appends or deletes
// a record in a dialog or list writes the central ZEV4W.INI key
// [DBF_Rec_Change] Change = id \ seconds \ alias \ record \ action, and every
// program instance reads it on its 12-second timer. A notice from another
// instance about an alias that is open here becomes a message to the
// registered dialogs, so that their lists show the change: 4137 for a new
// record, 4136 for a deleted one while deleted records are shown, 4120 for
// any other change. Only the last change is held.
//
// An instance knows a notice as new when its text differs from the last one
// it saw (at start: the one standing in the file), so that changes after
// midnight, when the seconds of the day begin again, are not missed. The
// instance id is the seconds of the day at switch-on followed by a random
// part, so that two instances started in the same second tell themselves
// apart.
#pragma once

#include <optional>
#include <string>

#include "base/IniFile.h"
#include "base/Platform.h"
#include "xbase/Environment.h"

namespace zev::data {

enum class RecordAction { Changed = 1000, New = 1001, Deleted = 1009 };

class RecordChangeNotice {
 public:
  static constexpr int kTimerId = 12123;
  static constexpr int kTimerMillis = 12000;
  static constexpr int kMsgChanged = 4120;
  static constexpr int kMsgDeleted = 4136;
  static constexpr int kMsgNew = 4137;

  // A change seen in another instance that concerns a table open here.
  struct Change {
    std::string alias;
    int area = 0;
    uint32_t recNo = 0;
    RecordAction action = RecordAction::Changed;
    int message = kMsgChanged;  // what the dialogs receive
  };

  // `central` is the central ZEV4W.INI; the network refresh is switched on.
  RecordChangeNotice(Platform& platform, IniFile& central);

  const std::string& instanceId() const { return id_; }
  // Writes the notice of a change made here.
  Status announce(const std::string& alias, uint32_t recNo, RecordAction action);
  // One timer tick: the change to pass on, if any.
  std::optional<Change> poll(xbase::Environment& env);

  // The text of a notice (for tests and the log).
  static std::string format(const std::string& id, int seconds, const std::string& alias, uint32_t recNo,
                            RecordAction action);

 private:
  Platform& platform_;
  IniFile& central_;
  std::string id_;
  std::string lastSeen_;
};

}  // namespace zev::data
