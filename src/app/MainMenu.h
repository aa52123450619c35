// The main menu "HAUPTMENU" as a model: popups with their items (id,
// caption with "&" before the access key, key text, status-bar hint) and
// separators. The window layer draws it; the start-up removes and renames
// items by association and settings; items whose function is not part of
// this version stay in the menu, disabled, and their hint says so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev::app {

struct MenuItem {
  int id = 0;            // 0: a separator
  std::string caption;   // "&Mitgliedsstamm"
  std::string keyText;   // "F1", "ALT-F1"
  std::string hint;      // shown in status-bar panel 1 while the item is highlighted
  bool enabled = true;
  std::string whyDisabled;  // the hint of a disabled item
  bool separator() const { return id == 0; }
};

struct MenuPopup {
  std::string caption;
  std::vector<MenuItem> items;
};

class MainMenu {
 public:
  // The menu as stored, before the start-up's changes.
  static MainMenu Hauptmenu();

  const std::vector<MenuPopup>& popups() const { return popups_; }
  MenuItem* Find(int id);
  const MenuItem* Find(int id) const;
  bool Contains(int id) const { return Find(id) != nullptr; }
  // Removes an item (a separator it leaves doubled or at an end goes too).
  void Remove(int id);
  void SetCaption(int id, std::string caption);
  void Enable(int id, bool enabled, std::string whyDisabled = {});
  bool IsEnabled(int id) const;
  // The hint of an item: its text, or for a disabled item the reason.
  std::string HintFor(int id) const;
  // Every item id, in menu order.
  std::vector<int> ItemIds() const;

  // The caption without the access-key marker and surrounding blanks.
  static std::string PlainCaption(std::string_view caption);
  // "Die Funktion „<caption>“ ist in dieser Version noch nicht verfügbar."
  static std::string NotAvailableHint(std::string_view caption);

 private:
  static void tidySeparators(std::vector<MenuItem>& items);
  std::vector<MenuPopup> popups_;
};

}  // namespace zev::app
