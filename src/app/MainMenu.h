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
  static MainMenu standard();

  const std::vector<MenuPopup>& popups() const { return popups_; }
  MenuItem* find(int id);
  const MenuItem* find(int id) const;
  bool contains(int id) const { return find(id) != nullptr; }
  // Removes an item (a separator it leaves doubled or at an end goes too).
  void remove(int id);
  void setCaption(int id, std::string caption);
  void enable(int id, bool enabled, std::string whyDisabled = {});
  bool isEnabled(int id) const;
  // The hint of an item: its text, or for a disabled item the reason.
  std::string hintFor(int id) const;
  // Every item id, in menu order.
  std::vector<int> itemIds() const;

  // The caption without the access-key marker and surrounding blanks.
  static std::string plainCaption(std::string_view caption);
  // "Die Funktion „<caption>“ ist in dieser Version noch nicht verfügbar."
  static std::string notAvailableHint(std::string_view caption);

 private:
  static void tidySeparators(std::vector<MenuItem>& items);
  std::vector<MenuPopup> popups_;
};

}  // namespace zev::app
