#include "app/ContextMenus.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "common/Commands.h"
#include "framework/Messages.h"

namespace zev::app {
namespace {

using P = PopupKind;

ContextChoice choice(P popup, char mode, int rule) {
  ContextChoice c;
  c.popup = popup;
  c.mode = mode;
  c.rule = rule;
  return c;
}

ContextChoice noticeNoRight(int rule) {
  ContextChoice c;
  c.noticeNoRight = true;
  c.rule = rule;
  return c;
}

bool activeOpen(const WindowFacts& w) { return w.open && w.active; }

using Rule = std::function<std::optional<ContextChoice>(const ShellFacts&, char)>;

// The rules in their order; each returns a choice when it decides, nothing
// when the next rule is to be tried.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> r = {
      // 1. Address take-over with the table view active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (f.inSlot(34).open && f.viewActive()) return choice(f.view().viewType == 48 ? P::Tab : P::None, m, 1);
        return std::nullopt;
      },
      // 2. Replacing data active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (activeOpen(f.inSlot(32))) return choice(P::None, m, 2);
        return std::nullopt;
      },
      // 3. The member dialog's copy window active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (activeOpen(f.sub(kSubCopy))) return choice(P::None, m, 3);
        return std::nullopt;
      },
      // 4. The member dialog's attachments window active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        const WindowFacts& a = f.sub(kSubAttachments);
        if (!activeOpen(a)) return std::nullopt;
        if (a.inlineEdit) {
          ContextChoice c = choice(P::None, m, 4);
          c.endInlineEdit = true;
          return c;
        }
        return choice(P::Anlage, m, 4);
      },
      // 5. History or e-mail open, the right to change, the view active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if ((f.inSlot(36).open || f.inSlot(41).open) && f.lUpd && f.viewActive()) {
          if (f.view().viewType == 45) return choice(P::DelTab, m, 5);
          if (f.view().viewType == 44) return choice(P::Menu, m, 5);
        }
        return std::nullopt;
      },
      // 6. Landlords open, the right to change, the view of managers active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (f.inSlot(9).open && f.lUpd && f.viewActiveWith(52)) return choice(P::Menu, m, 6);
        return std::nullopt;
      },
      // 7. Service invoices open.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        const WindowFacts& inv = f.inSlot(30);
        if (!inv.open) return std::nullopt;
        if (inv.active && inv.page == 1000) return f.lReUpd ? choice(P::Menu, m, 7) : noticeNoRight(7);
        if (activeOpen(f.invoiceAccount)) return choice(P::Menu, m, 7);
        if (!f.view().open) return choice(P::None, m, 7);
        if (inv.page == 5000 && f.view().viewType == 31)
          return choice(P::Anlage, f.view().inlineEdit ? fw::kModeEdit : fw::kModeView, 7);
        if (f.view().viewType == 42) return choice(P::DelTab, m, 7);
        return std::nullopt;  // another view type: rule 8
      },
      // 8. Without the right to change data.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (f.lUpd) return std::nullopt;
        if (activeOpen(f.sub(kSubConsultations))) return std::nullopt;
        if (f.inSlot(11).open) return f.viewActiveWith(18) ? choice(P::Tab, m, 8) : noticeNoRight(8);
        if (activeOpen(f.sub(kSubExternal))) return std::nullopt;
        return noticeNoRight(8);
      },
      // 9. Association data open.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (!f.inSlot(11).open) return std::nullopt;
        if (f.viewActiveWith(18)) return choice(P::Tab, m, 9);
        if (activeOpen(f.inSlot(43)) || activeOpen(f.inSlot(45))) return choice(P::Menu, m, 9);
        if (f.inSlot(11).active) return choice(P::EditVerein, m, 9);
        return std::nullopt;
      },
      // 10. The member dialog open, with the right to change.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (!f.member.open || !f.lUpd) return std::nullopt;
        const WindowFacts& ids = f.sub(kSubIdCards);
        if (f.sub(kSubFutureAddress).open || (ids.open && ids.page == 2000))
          return choice(f.viewActive() ? P::DelTab : P::None, m, 10);
        if (f.sub(kSubOldAddresses).open) {
          if (f.viewActiveWith(1)) return choice(P::DelTab, m, 10);
          return std::nullopt;
        }
        if (activeOpen(f.sub(kSubOldBank))) return choice(P::Menu, m, 10);
        if (activeOpen(f.inSlot(42))) return choice(P::Menu, m, 10);
        return std::nullopt;
      },
      // 11. The table view open.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (!f.view().open) return std::nullopt;
        if (activeOpen(f.textBlockEditor)) return choice(P::Menu, m, 11);
        if (f.viewActiveWith(49) || f.viewOpenWith(62)) return choice(P::Tab, m, 11);
        if (f.viewActiveWith(10)) return choice(P::DelTab, m, 11);
        return std::nullopt;
      },
      // 12. E-mail open and the view active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (!f.inSlot(41).open || !f.viewActive()) return std::nullopt;
        switch (f.view().viewType) {
          case 13: return choice(P::DelTab, m, 12);
          case 34:
          case 55: {
            ContextChoice c = choice(P::Tab, m, 12);
            c.selectFirstViewRecord = true;
            return c;
          }
          case 56:
          case 15: return f.lMailing ? choice(P::Tab, m, 12) : noticeNoRight(12);
          case 57: return choice(P::None, m, 12);
          default: return std::nullopt;
        }
      },
      // 13. Events view active.
      [](const ShellFacts& f, char) -> std::optional<ContextChoice> {
        if (f.viewActiveWith(43)) return choice(P::Menu, fw::kModeView, 13);
        return std::nullopt;
      },
      // 14. The second table view active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        const WindowFacts& v2 = f.inSlot(22);
        if (!activeOpen(v2)) return std::nullopt;
        if (v2.viewType == 44) return choice(P::Menu, fw::kModeView, 14);
        if (v2.viewType == 61) return choice(P::None, m, 14);
        return std::nullopt;
      },
      // 15. Direct debits active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        const WindowFacts& ls = f.inSlot(14);
        if (!activeOpen(ls)) return std::nullopt;
        if (ls.page == 4000 && ls.recordUnderList) return choice(P::DelTab, m, 15);
        return choice(P::None, m, 15);
      },
      // 16. The output dialogs of slots 14 to 20.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        for (int s = 14; s <= 20; ++s) {
          const WindowFacts& d = f.inSlot(s);
          if (activeOpen(d)) return choice(P::None, m, 16);
          if (s == 15 && d.open && f.viewActiveWith(21)) return choice(P::None, m, 16);
          if (s == 19 && d.open &&
              ((d.page == 2000 && f.viewActiveWith(13)) ||
               (d.page == 3000 && activeOpen(f.inSlot(22)) && f.inSlot(22).viewType == 22)))
            return choice(P::DelTab, m, 16);
          if (d.open && d.page == 2000 && f.viewActiveWith(13)) return choice(P::DelTab, m, 16);
        }
        return std::nullopt;
      },
      // 17. The member dialog open: court dunning and properties.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (!f.member.open) return std::nullopt;
        const WindowFacts& mb = f.inSlot(10);
        if (mb.open) {
          const WindowFacts& enf = f.dunningEnforcement;
          if (enf.open && enf.focused && enf.page > 2000) return choice(P::None, m, 17);
          if (mb.page == 4000 && f.viewActiveWith(13)) return choice(P::DelTab, m, 17);
          if (mb.page == 1000 && f.viewActiveWith(33)) return choice(P::EditVerein, m, 17);
        }
        if (!f.lMieter && f.inSlot(9).open) {
          if (f.viewActiveWith(36)) return choice(P::DelTab, m, 17);
          if (f.inSlot(9).active && f.inSlot(9).page < 3000) return choice(P::Menu, m, 17);
        }
        return std::nullopt;
      },
      // 18. A table view active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        const WindowFacts* v = nullptr;
        if (f.viewActive()) v = &f.view();
        else if (activeOpen(f.inSlot(22))) v = &f.inSlot(22);
        if (!v) return std::nullopt;
        if (f.member.open && (v->viewType == 26 || v->viewType == 2)) return choice(P::None, m, 18);
        if (v->viewType == 25) {
          ContextChoice c = choice(P::Tab, m, 18);
          c.memberToPage4000 = f.member.open && f.member.page < 4000;
          return c;
        }
        if (v->viewType == 60) return choice(P::None, m, 18);
        return choice(P::Tab, m, 18);
      },
      // 19. The member dialog open.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        const WindowFacts& md = f.member;
        if (!md.open) return std::nullopt;
        const WindowFacts& journal = f.sub(kSubJournal);
        if (activeOpen(f.sub(kSubDuesClass)) || activeOpen(f.sub(kSubFees)) ||
            (activeOpen(journal) && journal.page < 3000))
          return choice(P::None, m, 19);
        if (f.lMieter)
          for (int s = 4; s <= 9; ++s)
            if (activeOpen(f.inSlot(s)) && f.inSlot(s).page == 2000) return choice(P::None, m, 19);
        if (md.active && md.page == 2000) return choice(P::None, m, 19);
        if (!f.lMieter && f.inSlot(9).open) return choice(P::None, m, 19);
        const WindowFacts& mb = f.inSlot(10);
        if (activeOpen(mb) && mb.page >= 3000 && mb.page < 7000) return choice(P::None, m, 19);
        if (md.active && md.page == 4000) return choice(P::Bu, m, 19);
        if (md.active && md.page == 3000) return choice(P::EditVerein, m, 19);
        if (activeOpen(f.inSlot(7)) && f.inSlot(7).page == 3000) return choice(P::EditVerein, m, 19);
        if (f.lMieter && activeOpen(f.inSlot(9)) && f.inSlot(9).page == 4000) return choice(P::EditVerein, m, 19);
        return choice(P::Menu, m, 19);
      },
      // 20. No member dialog, one of slots 4 to 8 active.
      [](const ShellFacts& f, char m) -> std::optional<ContextChoice> {
        if (f.member.open) return std::nullopt;
        for (int s = 4; s <= 8; ++s)
          if (activeOpen(f.inSlot(s))) return choice(P::Menu, m, 20);
        return std::nullopt;
      },
  };
  return r;
}

bool in(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

void setPopupMenuStates(const ShellFacts& f, char mode, ContextMenu& m) {
  if (in(mode, "DNEL")) {
    m.grey(fw::USR_EDIT);
    m.grey(fw::USR_NEW);
    m.grey(fw::USR_DEL);
  }
  if (in(mode, "AR")) {
    m.grey(fw::USR_SAVE);
    m.grey(fw::USR_CANCEL);
  }
  if (activeOpen(f.inSlot(6))) return menuItemGray(f.inSlot(6).noRecord, mode, m);
  if (activeOpen(f.inSlot(4))) return menuItemGray(f.orderMiPerson == 1 && f.inSlot(4).noRecord, mode, m);
  if (activeOpen(f.inSlot(5))) return menuItemGray(f.inSlot(5).noRecord, mode, m);
  if (f.inSlot(30).open) {
    if (activeOpen(f.invoiceAccount)) menuItemGray(f.invoiceAccount.noRecord, mode, m);
    return;
  }
  if (activeOpen(f.inSlot(7))) return menu17ItemGray(f.inSlot(7).noRecord, mode, m);
  if (activeOpen(f.inSlot(8))) return menuItemGray(f.inSlot(8).noRecord, mode, m);
  if (activeOpen(f.inSlot(9))) {
    const WindowFacts& d = f.inSlot(9);
    if (f.lMieter) {
      if (d.page != 3000) {
        if (d.noRecord) return menu17ItemGray(true, mode, m);
        return menuItemGray(false, mode, m);
      }
      return menu17ItemGray(d.noRecord, mode, m);
    }
    if (d.page < 3000) return menu17ItemGray(d.noRecord, mode, m);
    return;
  }
  if (activeOpen(f.inSlot(10))) return menuItemGray(f.inSlot(10).noRecord, mode, m);
  if (f.viewActiveWith(31)) return menuItemGray(false, mode, m);
  if (activeOpen(f.inSlot(41)) && (f.view().viewType == 55 || f.view().viewType == 34))
    return menuMailItemGray(f.view().noRecord, m);
}

void setPopupTabStates(const ShellFacts& f, char mode, ContextMenu& m) {
  if (in(mode, "DNEL")) {
    m.grey(fw::USR_EDIT);
    m.grey(fw::USR_NEW);
    m.grey(fw::USR_DEL);
  }
  const std::string& code = f.cTabFilter;
  bool known = std::find(f.aTypName.begin(), f.aTypName.end(), code) != f.aTypName.end();
  auto endsWith = [&](std::string_view s) { return code.size() >= s.size() && code.substr(code.size() - s.size()) == s; };
  if (!known) {
    m.grey(fw::USR_EDIT);
    if (endsWith("VLG")) {
      m.enableItem(fw::USR_EDIT);
      m.enableItem(fw::USR_NEW);
      m.enableItem(fw::USR_DEL);
    } else if (code == "DBQ0" || code == "DBQ1") {
      m.grey(fw::USR_NEW);
      m.enableItem(fw::USR_DEL);
    } else {
      m.grey(fw::USR_DEL);
    }
  } else if (code == "GBEZ" || code == "BTXT" || code == "HPRF") {
    m.enableItem(fw::USR_EDIT);
    m.grey(fw::USR_NEW);
    m.grey(fw::USR_DEL);
  } else if (code == "ANLG") {
    m.grey(fw::USR_EDIT);
    m.enableItem(fw::USR_NEW);
    m.enableItem(fw::USR_DEL);
  }
}

}  // namespace

bool ContextMenu::isEnabled(int id) const {
  for (const auto& i : items)
    if (i.id == id) return i.enabled;
  return false;
}

void ContextMenu::grey(int id) {
  for (auto& i : items)
    if (i.id == id) i.enabled = false;
}

void ContextMenu::enableItem(int id) {
  for (auto& i : items)
    if (i.id == id) i.enabled = true;
}

ContextChoice chooseContextMenu(const ShellFacts& f, char mode) {
  for (const auto& rule : rules())
    if (auto c = rule(f, mode)) return *c;
  return choice(P::None, mode, 21);
}

ContextMenu loadContextMenu(PopupKind kind) {
  switch (kind) {
    case P::Menu:
      return {"TRACKPOPUP1",
              {{fw::USR_EDIT, "&Ändern"}, {fw::USR_NEW, "&Neu"}, {fw::USR_SAVE, "&Speichern"}, {fw::USR_DEL, "&Löschen"}, {fw::USR_CANCEL, "&Abbrechen"}}};
    case P::Tab:
    case P::DelTab:
      return {"TABPFLEGE", {{fw::USR_EDIT, "&Ändern"}, {fw::USR_NEW, "&Neu"}, {fw::USR_DEL, "&Löschen"}}};
    case P::EditVerein:
      return {"EDITVEREIN", {{fw::USR_EDIT, "&Ändern"}, {fw::USR_SAVE, "&Speichern"}, {fw::USR_CANCEL, "&Abbrechen"}}};
    case P::Anlage:
      return {"ANLAGE", {{fw::USR_EDIT, "&Ändern"}, {fw::USR_DEL, "&Löschen"}, {fw::USR_SAVE, "&Speichern"}, {fw::USR_CANCEL, "&Abbrechen"}}};
    case P::Bu:
      return {"TRACKBUCHEN",
              {{fw::USR_EDIT, "&Buchen (Storno)"}, {cmd::kBookStatement, "&MT940 buchen"}, {fw::USR_SAVE, "&Speichern"}, {fw::USR_CANCEL, "&Abbrechen"}}};
    case P::None:
      break;
  }
  return {};
}

void menuItemGray(bool lNone, char mode, ContextMenu& m) {
  if (lNone) {
    m.grey(fw::USR_EDIT);
    m.grey(fw::USR_DEL);
    m.enableItem(fw::USR_NEW);
  } else {
    m.enableItem(fw::USR_EDIT);
    m.enableItem(fw::USR_DEL);
    m.grey(fw::USR_NEW);
  }
  if (mode == fw::kModeNew || mode == fw::kModeEdit) {
    m.grey(fw::USR_EDIT);
    m.grey(fw::USR_NEW);
    m.grey(fw::USR_DEL);
    m.enableItem(fw::USR_SAVE);
  }
}

void menu17ItemGray(bool lNone, char mode, ContextMenu& m) {
  if (lNone) {
    m.grey(fw::USR_EDIT);
    m.grey(fw::USR_DEL);
    m.enableItem(fw::USR_NEW);
  } else {
    m.enableItem(fw::USR_EDIT);
    m.enableItem(fw::USR_NEW);
    m.enableItem(fw::USR_DEL);
  }
  if (mode == fw::kModeNew || mode == fw::kModeEdit) {
    m.grey(fw::USR_EDIT);
    m.grey(fw::USR_NEW);
    m.grey(fw::USR_DEL);
    m.enableItem(fw::USR_SAVE);
  }
}

void menuMailItemGray(bool lNone, ContextMenu& m) {
  if (lNone) {
    m.grey(fw::USR_EDIT);
    m.grey(fw::USR_DEL);
    m.grey(fw::USR_SAVE);
    m.enableItem(fw::USR_NEW);
  } else {
    m.enableItem(fw::USR_EDIT);
    m.enableItem(fw::USR_NEW);
    m.enableItem(fw::USR_DEL);
  }
}

ContextMenu contextMenuFor(const ContextChoice& c, const ShellFacts& f) {
  ContextMenu m = loadContextMenu(c.popup);
  const char mode = c.mode;
  switch (c.popup) {
    case P::Menu:
      setPopupMenuStates(f, mode, m);
      break;
    case P::Tab:
      setPopupTabStates(f, mode, m);
      break;
    case P::DelTab:
      m.grey(fw::USR_EDIT);
      m.grey(fw::USR_NEW);
      m.enableItem(fw::USR_DEL);
      break;
    case P::EditVerein:
      if (mode == fw::kModeView) {
        m.enableItem(fw::USR_EDIT);
        m.grey(fw::USR_SAVE);
        m.grey(fw::USR_CANCEL);
      } else {
        m.grey(fw::USR_EDIT);
        m.enableItem(fw::USR_SAVE);
        m.enableItem(fw::USR_CANCEL);
      }
      break;
    case P::Anlage:
      if (mode == fw::kModeView) {
        m.enableItem(fw::USR_EDIT);
        m.enableItem(fw::USR_DEL);
        m.grey(fw::USR_SAVE);
        m.grey(fw::USR_CANCEL);
      } else {
        m.grey(fw::USR_EDIT);
        m.grey(fw::USR_DEL);
        m.enableItem(fw::USR_SAVE);
        m.enableItem(fw::USR_CANCEL);
      }
      break;
    case P::Bu:
      if (in(mode, "DNEL")) {
        m.grey(fw::USR_EDIT);
        m.grey(cmd::kBookStatement);
      }
      if (mode == fw::kModeView) {
        m.grey(fw::USR_SAVE);
        m.grey(fw::USR_CANCEL);
      }
      break;
    case P::None:
      break;
  }
  return m;
}

}  // namespace zev::app
