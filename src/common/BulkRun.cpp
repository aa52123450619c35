#include "common/BulkRun.h"

#include <atomic>

namespace zev::common {
namespace {

std::atomic<int> gRunning{0};

// Counts a run as going for as long as it exists.
struct RunningMark {
  RunningMark() { ++gRunning; }
  ~RunningMark() { --gRunning; }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;
};

}  // namespace

bool BulkRun::anyRunning() { return gRunning.load() > 0; }

std::string BulkRun::keyOf(const xbase::WorkArea& area) const {
  if (!options_.keyField.empty()) {
    auto key = area.getText(options_.keyField);
    if (key && !key->empty()) return *key;
  }
  return std::to_string(area.recNo());
}

BulkRunReport BulkRun::run(xbase::WorkArea& area, const Wanted& wanted, const Step& step) const {
  RunningMark running;
  BulkRunReport r;
  auto count = area.lastRec();
  if (!count) {
    r.error = count.status();
    return r;
  }
  r.total = *count;
  const uint64_t every = options_.progressEvery > 0 ? static_cast<uint64_t>(options_.progressEvery) : 1;
  auto tell = [&] {
    if (progress_) progress_(r.visited, r.total);
  };
  auto fail = [&](const Status& s) {
    r.error = s;
    (void)area.revert();
    (void)area.unlockAll();
  };

  if (Status s = area.goTop(); !s.isOk()) {
    r.error = s;
    return r;
  }
  while (!area.eof()) {
    if (stop_ && stop_()) {
      r.stopped = true;
      break;
    }
    const uint32_t rec = area.recNo();
    ++r.visited;
    if (r.visited % every == 0) tell();

    auto want = wanted ? wanted(area) : Result<bool>(true);
    if (!want) {
      fail(want.status());
      return r;
    }
    bool endRun = false;
    if (!*want) {
      ++r.skipped;
    } else if (Status lock = area.lockRecord(rec); !lock.isOk()) {
      if (lock.code() != StatusCode::Locked) {
        fail(lock);
        return r;
      }
      const std::string key = keyOf(area);
      r.locked.push_back(key);
      if ((locked_ ? locked_(key) : options_.onLocked) == LockedRule::Stop) {
        r.stopped = true;
        break;
      }
    } else if (area.eof() || area.isDeleted()) {
      // Deleted by another workstation before the lock was had.
      ++r.skipped;
      (void)area.unlockRecord(rec);
    } else {
      auto outcome = step(area);
      if (!outcome) {
        fail(outcome.status());
        return r;
      }
      if (area.recNo() != rec) {
        if (Status s = area.goTo(rec); !s.isOk()) {
          fail(s);
          return r;
        }
      }
      switch (*outcome) {
        case RecordOutcome::Done: ++r.done; break;
        case RecordOutcome::Skipped: ++r.skipped; break;
        case RecordOutcome::Failed:
          ++r.failed;
          (void)area.revert();
          break;
        case RecordOutcome::Stop:
          endRun = true;
          r.stopped = true;
          break;
      }
      if (Status s = area.unlockRecord(rec); !s.isOk()) {
        fail(s);
        return r;
      }
    }
    if (endRun) break;
    if (Status s = area.skip(1); !s.isOk()) {
      fail(s);
      return r;
    }
  }
  tell();
  Status c = area.commit();
  Status u = area.unlockAll();
  if (!c.isOk()) r.error = c;
  else if (!u.isOk()) r.error = u;
  return r;
}

}  // namespace zev::common
