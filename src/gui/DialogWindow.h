// The window of any dialog model: built from its declared layout (tab pages,
// group boxes, rows of captioned fields in aligned columns, a button bar),
// one Qt widget per control, kept in step with the model both ways. What the
// person does goes to the model (Dialog::User...), what the model changes
// comes back through DialogObserver.
#pragma once

#include <QWidget>
#include <map>

#include "framework/DialogLayout.h"
#include "framework/DialogObserver.h"
#include "gui/DialogLink.h"

class QGridLayout;
class QLabel;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

namespace zev::fw {
class Control;
class Dialog;
}

namespace zev::gui {

class DialogWindow : public QWidget, public fw::DialogObserver {
 public:
  explicit DialogWindow(fw::Dialog& dialog, QWidget* parent = nullptr);
  ~DialogWindow() override;

  fw::Dialog* dialog() const { return link_->dialog; }
  QWidget* widgetFor(int id) const;
  QLabel* labelFor(int id) const;
  QTabWidget* tabs() const { return tabs_; }
  // Pixels for a width given in average characters.
  int charsToPixels(int chars) const;
  // Opens the window where it was last (or at its parent's corner).
  void placeAndShow();

  // DialogObserver
  void controlChanged(int id) override;
  void captionChanged() override;
  void focusRequested(int id) override;
  void pageChanged(int pageId) override;
  void dialogEnabledChanged(bool enabled) override;
  void showRequested() override;
  void closing() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Escape that no control took (an open drop-down takes its own and
  // closes): the dialog's Cancel button, else the dialog is closed.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildBox(const fw::LayoutNode& node, QVBoxLayout* into, bool root);
  void addRow(const fw::LayoutNode& row, QGridLayout* grid, int r);
  QWidget* makeControl(fw::Control& c, QWidget* parent);
  QWidget* makeCell(const fw::LayoutNode& cell, QWidget* parent);
  void watchFocus(QWidget* w, int id);
  void pressDefault();
  // A window larger than the screen's free room gets it, with its content
  // scrolled (a laptop screen with a panel).
  void fitToScreen();
  QSize roomOnScreen() const;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void sync(int id);
  void syncAll();
  // The captions of the first column start their fields at one position in
  // every group box of a page.
  void alignFirstColumn(const std::vector<QGridLayout*>& grids);

  DialogRef link_;
  std::map<int, QWidget*> widgets_;
  std::map<QObject*, int> lookupOf_;  // a field's widget -> the lookup button beside it
  std::map<int, QLabel*> labels_;
  QTabWidget* tabs_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* outer_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  std::vector<int> tabPages_;
  std::map<int, std::vector<QGridLayout*>> gridsOfPage_;
  int buildingPage_ = 0;
  bool syncing_ = false;
  bool closing_ = false;
  int avgChar_ = 7;
};

}  // namespace zev::gui
