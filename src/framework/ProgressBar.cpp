#include "framework/ProgressBar.h"

#include <cmath>

namespace zev::fw {

ProgressBar::ProgressBar(int64_t nTotal, Colour db, Colour dt, Colour rb, Colour rt)
    : doneBack(db), doneText(dt), restBack(rb), restText(rt), total_(nTotal) {}

void ProgressBar::advanceTo(int64_t nDone, int nArea) {
  if (nDone > total_) nDone = total_;
  percent_ = nDone <= 0 || total_ <= 0 ? 0.0 : static_cast<double>(nDone) * 100.0 / static_cast<double>(total_);
  if (onChange) onChange();
  if (idle) idle(nArea);
}

void ProgressBar::setTotal(int64_t nTotal) {
  total_ = nTotal;
  percent_ = 0;
  lEsc = false;
  if (onChange) onChange();
}

void ProgressBar::addToTotal(int64_t n) { total_ += n; }

std::string ProgressBar::text() const { return std::to_string(static_cast<int>(std::lround(percent_))) + " %"; }

int ProgressBar::doneWidth(int clientWidth) const {
  return static_cast<int>(static_cast<double>(clientWidth) / 100.0 * percent_);
}

}  // namespace zev::fw
