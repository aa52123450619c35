// Class QD_MEMOEDIT, the memo editor: a multi-line edit with tab stops, a limit of 61126
// characters, counters for the caret's line and column, text files dropped
// onto it, and addresses that open on a double-click. The text itself is the
// control's; this model holds the rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Platform.h"
#include "base/Status.h"
#include "framework/SafeLink.h"

namespace zev::fw {

class MemoField {
 public:
  static constexpr size_t kMaxChars = 61126;
  static constexpr size_t kReadBlock = 32000;

  explicit MemoField(std::vector<int> aTabs = {}) : tabs_(std::move(aTabs)) {}

  static constexpr size_t kMaxTabs = 10;

  // Tab stops in pixels as given (zero entries are ignored).
  void setTabs(std::vector<int> aTabs) { tabs_ = std::move(aTabs); }
  const std::vector<int>& tabs() const { return tabs_; }
  // The person set the stops on the strip above the edit (moved, added or
  // removed one): kept in ascending order, without zero, negative and
  // doubled stops, at most ten; then onTabsChanged runs.
  void userSetTabs(std::vector<int> aTabs);
  std::function<void(const std::vector<int>& tabs)> onTabsChanged;
  // The stops the edit uses: the given ones, completed with stops at three
  // times the edit's width up to 9 stops.
  std::vector<int> tabStops(int editWidth) const;
  // Whether the strip above the edit shows the tab stops (where the dialog
  // keeps them with its record).
  void setShowTabs(bool show) { showTabs_ = show; }
  bool showsTabs() const { return showTabs_; }

  // The static controls that show the caret's line and column (0: none).
  void setLineCounter(int controlId) { lineCounter_ = controlId; }
  void setColumnCounter(int controlId) { columnCounter_ = controlId; }
  int lineCounter() const { return lineCounter_; }
  int columnCounter() const { return columnCounter_; }

  struct CaretPosition {
    int line = 1;    // 1-based
    int column = 1;  // 1-based
  };
  static CaretPosition position(std::u32string_view text, size_t caret);

  // The text cut to the memo's limit.
  static std::string limit(std::string_view text);

  // Dropped files: each read in blocks, trailing blanks removed, converted
  // from the table code page, as long as it fits into `room` characters.
  // The collected text is what gets pasted at the caret.
  static Result<std::string> readDroppedFiles(Platform& platform, const std::vector<std::filesystem::path>& files,
                                              size_t room);

  // A double-click at a character position: the checked web or mail
  // address there, never anything else (a date, a file name, a command).
  static std::optional<SafeLink> doubleClick(std::u32string_view text, size_t pos);

 private:
  std::vector<int> tabs_;
  bool showTabs_ = false;
  int lineCounter_ = 0;
  int columnCounter_ = 0;
};

}  // namespace zev::fw
