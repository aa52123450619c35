#include "framework/QD_PROGRESS.h"

#include <cmath>

namespace zev::fw {

QD_PROGRESS::QD_PROGRESS(int64_t nTotal, Colour db, Colour dt, Colour rb, Colour rt)
    : doneBack(db), doneText(dt), restBack(rb), restText(rt), total_(nTotal) {}

void QD_PROGRESS::Progress(int64_t nDone, int nArea) {
  if (nDone > total_) nDone = total_;
  percent_ = nDone <= 0 || total_ <= 0 ? 0.0 : static_cast<double>(nDone) * 100.0 / static_cast<double>(total_);
  if (onChange) onChange();
  if (idle) idle(nArea);
}

void QD_PROGRESS::SetGesamt(int64_t nTotal) {
  total_ = nTotal;
  percent_ = 0;
  lEsc = false;
  if (onChange) onChange();
}

void QD_PROGRESS::nGesamtPlus(int64_t n) { total_ += n; }

std::string QD_PROGRESS::Text() const { return std::to_string(static_cast<int>(std::lround(percent_))) + " %"; }

int QD_PROGRESS::DoneWidth(int clientWidth) const {
  return static_cast<int>(static_cast<double>(clientWidth) / 100.0 * percent_);
}

}  // namespace zev::fw
