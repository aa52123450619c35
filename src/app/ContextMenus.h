// The five context menus and the chooser that picks one when a record
// dialog is right-clicked (message 4123): 21 rules tried in order, the
// first that applies decides; "nothing" means no menu opens. Then the
// item states: greyed items cannot be chosen. A chosen item comes back to
// the main window as a command.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/ShellFacts.h"
#include "framework/DialogMode.h"

namespace zev::app {

enum class PopupKind {
  None,
  Menu,         // SetPopupMenu: "TRACKPOPUP1"
  Tab,          // SetPopupTab: "TABPFLEGE"
  DelTab,       // SetPopupDelTab: "TABPFLEGE", delete only
  EditVerein,   // SetPopupEditVerein: "EDITVEREIN"
  Anlage,       // SetPopupAnlage: "ANLAGE"
  Bu,           // SetPopupBu: "TRACKBUCHEN"
};

// What the chooser decided.
struct ContextChoice {
  PopupKind popup = PopupKind::None;
  char mode = fw::kModeView;             // the mode letter the item states use
  bool noticeNoRight = false;  // "AnwenderIn ist nicht änderungsberechtigt ! " instead of a menu
  bool endInlineEdit = false;  // the attachments list leaves its inline-edit state
  bool memberToPage4000 = false;  // the member dialog goes to its page 4000 first
  bool selectFirstViewRecord = false;  // the view's first selected record becomes current
  int rule = 0;                // the rule that decided (for tests and the log)
};

struct ContextItem {
  int id;
  std::string caption;
  bool enabled = true;
};

struct ContextMenu {
  std::string resource;
  std::vector<ContextItem> items;
  bool isEnabled(int id) const;
  void grey(int id);
  void enableItem(int id);
};

// The chooser: `mode` is the mode letter of the dialog that was clicked.
ContextChoice chooseContextMenu(const ShellFacts& f, char mode);

// The menu resource of a kind with all items enabled.
ContextMenu loadContextMenu(PopupKind kind);
// The menu with its item states for the choice.
ContextMenu contextMenuFor(const ContextChoice& choice, const ShellFacts& f);

// The item-state functions.
void menuItemGray(bool lNone, char mode, ContextMenu& m);
void menu17ItemGray(bool lNone, char mode, ContextMenu& m);
void menuMailItemGray(bool lNone, ContextMenu& m);

}  // namespace zev::app
