#include "framework/StatusBar.h"

#include "framework/FrameworkTexts.h"

namespace zev::fw {

StatusBar::StatusBar(std::function<void()> onChange) : onChange_(std::move(onChange)) {
  panels_.push_back({frameworkText(kTextReady), -1, 0});
}

std::string StatusBar::setText(int nPanel, std::string cText) {
  if (nPanel < 1) return {};
  if (static_cast<size_t>(nPanel) > panels_.size()) panels_.resize(nPanel);
  std::string previous = std::move(panels_[nPanel - 1].text);
  panels_[nPanel - 1].text = std::move(cText);
  if (onChange_) onChange_();
  return previous;
}

std::string StatusBar::getText(int nPanel) const {
  if (nPanel < 1 || static_cast<size_t>(nPanel) > panels_.size()) return {};
  return panels_[nPanel - 1].text;
}

void StatusBar::setStatusBar(std::vector<StatusPanel> panels) {
  panels_ = std::move(panels);
  if (onChange_) onChange_();
}

}  // namespace zev::fw
