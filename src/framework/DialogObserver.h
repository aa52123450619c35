// What a dialog's window follows of the dialog model.
#pragma once

namespace zev::fw {

class DialogObserver {
 public:
  virtual ~DialogObserver() = default;
  // Something about a control changed (text, caret, state, items, colours).
  virtual void controlChanged(int id) = 0;
  virtual void captionChanged() {}
  // The program moved the focus to a control.
  virtual void focusRequested(int id) {}
  virtual void pageChanged(int pageId) {}
  // The whole dialog was disabled or enabled (a sub-dialog runs on top).
  virtual void dialogEnabledChanged(bool enabled) {}
  virtual void showRequested() {}
  // The dialog is about to be destroyed: the window reports its geometry
  // (Dialog::noteGeometry) and closes.
  virtual void closing() {}
};

}  // namespace zev::fw
