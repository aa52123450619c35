// What the main window knows about its windows at the moment a hot key or a
// right-click arrives: which dialog slots are open, which one is active or
// has the keyboard focus, their mode, page and table-view type, and the
// member dialog with its sub-windows. The key reactions and the context-menu
// chooser decide from these facts alone, so their rules are tested as
// tables; the main window gathers the facts from its live dialogs.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "framework/DialogMode.h"

namespace zev::app {

struct WindowFacts {
  bool open = false;
  bool active = false;        // the active registered dialog (hActive)
  bool focused = false;       // holds the keyboard focus
  char mode = fw::kModeView;            // record mode letter
  int page = 0;               // active page of a tabbed dialog
  int focusControl = 0;       // id of the focused control
  int viewType = 0;           // table views: their view type number
  bool inlineEdit = false;    // its list is in inline-edit state
  bool noRecord = false;      // no current record (context-menu item states)
  bool recordUnderList = false;  // a record stands under its list
  int hwnd = 0;
};

// The sub-windows of the member dialog, by template.
inline constexpr const char* kSubFutureAddress = "ANEW_M11";
inline constexpr const char* kSubOldAddresses = "AOLD_M11";
inline constexpr const char* kSubDuesClass = "BKLASSE_M11";
inline constexpr const char* kSubFees = "GEBUEHR_M11";
inline constexpr const char* kSubIdCards = "AUSWEIS_M11";
inline constexpr const char* kSubConsultations = "BERATUNG_M11";
inline constexpr const char* kSubOldBank = "BANKOLD_M13";
inline constexpr const char* kSubCopy = "DIALOG_KOPIE";
inline constexpr const char* kSubAttachments = "ANLAGEN_M11";
inline constexpr const char* kSubExternal = "DIALOG_KONTRAHENT";
inline constexpr const char* kSubJournal = "JOURNAL_M11";

struct ShellFacts {
  static constexpr int kSlots = 51;

  std::array<WindowFacts, kSlots + 1> slot{};  // 1..51
  WindowFacts member;                          // the member master dialog (oAdr)
  std::map<std::string, WindowFacts> memberSub;
  WindowFacts invoiceAccount;       // account window of the service-invoice dialog
  WindowFacts dunningEnforcement;   // enforcement window of the court-dunning dialog
  WindowFacts textBlockEditor;      // text-block editor opened from the table view

  bool lUpd = false, lReUpd = false, lMailing = false;
  bool lEnter = true;
  bool lMieter = true;
  std::string cTabFilter;             // type code of the TABELLE rows in the table view
  std::vector<std::string> aTypName;  // the lookup-table type codes
  // Current order numbers of tables the keys look at.
  int orderMitglied = 1, orderMiPerson = 1, orderRegister = 1, orderMitgverw = 1, orderMahnB = 1,
      orderOldies = 1;

  const WindowFacts& sub(const std::string& name) const {
    static const WindowFacts none;
    auto it = memberSub.find(name);
    return it == memberSub.end() ? none : it->second;
  }
  WindowFacts& inSlot(int n) { return slot[static_cast<size_t>(n)]; }
  const WindowFacts& inSlot(int n) const { return slot[static_cast<size_t>(n)]; }
  // The table view (slot 1) and whether it is active with a given type.
  const WindowFacts& view() const { return inSlot(1); }
  bool viewActive() const { return view().open && view().active; }
  bool viewActiveWith(int type) const { return viewActive() && view().viewType == type; }
  bool viewOpenWith(int type) const { return view().open && view().viewType == type; }
};

}  // namespace zev::app
