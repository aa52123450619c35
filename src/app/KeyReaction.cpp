#include "app/KeyReaction.h"

#include "common/Commands.h"
#include "framework/Messages.h"

namespace zev::app {
namespace {

using K = KeyReaction::Kind;

KeyReaction nothing() { return {}; }

KeyReaction postTo(int window, int id) {
  KeyReaction r;
  r.kind = K::PostToWindow;
  r.window = window;
  r.id = id;
  return r;
}

KeyReaction search(int window, int control = 201, int start = 0, int end = -1) {
  KeyReaction r;
  r.kind = K::SearchField;
  r.window = window;
  r.control = control;
  r.selStart = start;
  r.selEnd = end;
  return r;
}

KeyReaction caret(int window, int p, int control = 201) { return search(window, control, p, p); }

KeyReaction simple(K kind, int id = 0) {
  KeyReaction r;
  r.kind = kind;
  r.id = id;
  return r;
}

// The member dialog has the keyboard focus and is viewing.
KeyReaction memberKey(int n, const ShellFacts& f) {
  const WindowFacts& m = f.member;
  switch (n) {
    case 38:
    case 40:
      if (m.page == 2000) return nothing();
      return simple(K::RecordCommand, n == 38 ? fw::USR_PREV : fw::USR_NEXT);
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10:
      return postTo(m.hwnd, 101 + n);
    case 14: return postTo(m.hwnd, 112);
    case 15: return postTo(m.hwnd, 115);
    case 16: return postTo(m.hwnd, 120);
    case 68: return postTo(m.hwnd, 116);
    case 75: return postTo(m.hwnd, 117);
    case 69: return postTo(m.hwnd, 118);
    case 87: return postTo(m.hwnd, 119);
    case 84: return postTo(m.hwnd, 121);
    case 12:
      if (f.orderMitglied == 2) return search(m.hwnd, 201, 30, -1);
      return nothing();
    case 83: {
      const WindowFacts& att = f.sub(kSubAttachments);
      if (att.open && att.focused) return search(att.hwnd);
      return search(m.hwnd);
    }
    case 85: return simple(K::AskUnlockAll);
    case 86: return simple(K::DeleteReference);
    case 67: return simple(K::DeleteMemberOnly);
    default: return nothing();
  }
}

bool focusedOpen(const WindowFacts& w) { return w.open && w.focused; }

// The other dialogs with a search field, tested in turn.
std::optional<KeyReaction> otherDialogKey(int n, const ShellFacts& f) {
  const bool altS = n == 83, f12 = n == 12;
  const WindowFacts& bank = f.inSlot(5);
  if (focusedOpen(bank)) {
    if (n == 2 && bank.page == 1000 && bank.recordUnderList) return postTo(bank.hwnd, 103);
    if (altS) return search(bank.hwnd);
  }
  const WindowFacts& acct = f.invoiceAccount;
  if (focusedOpen(acct)) {
    if (n == 2 && acct.page == 1000 && acct.recordUnderList) return postTo(acct.hwnd, 103);
    if (altS) return search(acct.hwnd);
  }
  const WindowFacts& second = f.inSlot(4);
  if (focusedOpen(second)) {
    if (f12 && f.orderMiPerson == 2) return caret(second.hwnd, 25);
    if (altS) return search(second.hwnd);
  }
  const WindowFacts& legal = f.inSlot(6);
  if (focusedOpen(legal)) {
    if (n == 3 && legal.page == 1000 && legal.recordUnderList) return postTo(legal.hwnd, 104);
    if (altS) return search(legal.hwnd);
  }
  const WindowFacts& reg = f.inSlot(7);
  if (focusedOpen(reg)) {
    if (f12 && f.orderRegister == 1) return caret(reg.hwnd, 10);
    if (altS) return search(reg.hwnd);
  }
  const WindowFacts& note = f.inSlot(8);
  if (focusedOpen(note)) {
    if (f12 && f.orderMitgverw == 2) return caret(note.hwnd, 25);
    if (altS) return search(note.hwnd);
  }
  const WindowFacts& landlord = f.inSlot(9);
  if (f.lMieter && focusedOpen(landlord) && altS) return search(landlord.hwnd);
  const WindowFacts& court = f.inSlot(10);
  if (focusedOpen(court)) {
    if (f12 && f.orderMahnB == 2) return caret(court.hwnd, 25);
    if (altS) return search(court.hwnd);
  }
  const WindowFacts& enf = f.dunningEnforcement;
  if (focusedOpen(enf) && enf.page < 3000 && n == 65) return caret(enf.hwnd, 10, 1105);
  const WindowFacts& inv = f.inSlot(30);
  if (focusedOpen(inv)) {
    if (f12 && f.orderMitglied == 2) return search(inv.hwnd, 201, 30, 25);
    if (altS) return search(inv.hwnd, inv.page <= 2000 ? 201 : 209);
  }
  const WindowFacts& year = f.inSlot(21);
  if (focusedOpen(year) && year.page == 3000) {
    if (f12 && f.orderOldies == 2) return caret(year.hwnd, 25);
    if (n == 79) return search(year.hwnd);
  }
  const WindowFacts& ext = f.sub(kSubExternal);
  if (focusedOpen(ext) && altS) return search(ext.hwnd);
  return std::nullopt;
}

}  // namespace

bool enterMaySave(const ShellFacts& f) {
  const WindowFacts& m = f.member;
  if (m.open && m.page == 3000 && m.active) return false;
  if (f.inSlot(7).open && f.inSlot(7).page == 3000) return false;
  if (f.lMieter && f.inSlot(9).open && f.inSlot(9).page == 4000) return false;
  if (f.view().open) return false;
  if (f.sub(kSubCopy).open) return false;
  if (f.sub(kSubFees).open && f.sub(kSubFees).active) return false;
  const WindowFacts& inv = f.inSlot(30);
  if (inv.open && inv.page == 1000 && inv.focusControl == 1081) return false;
  const WindowFacts& mail = f.inSlot(41);
  if (mail.open && mail.active && mail.focusControl != 2203) return false;
  const WindowFacts& cons = f.sub(kSubConsultations);
  if (cons.open && cons.active && cons.page <= 2000) return false;
  if (m.open && f.inSlot(49).open) return false;
  // A password prompt is open: its Enter belongs to it.
  if (f.inSlot(2).open) return false;
  return true;
}

KeyReaction keyReaction(int n, const ShellFacts& f) {
  if (n == 13) {
    if (!f.lEnter) return simple(K::ArmEnter);
    if (!enterMaySave(f)) return nothing();
    return simple(K::PostMainCommand, fw::USR_SAVE);
  }
  if (n == 11) return simple(K::ContextAtFocus);
  if (n == 88) return simple(K::OpenResubmissions);
  const WindowFacts& m = f.member;
  if (m.open && m.focused && m.mode == fw::kModeView) return memberKey(n, f);
  if (auto r = otherDialogKey(n, f)) return *r;
  if (!m.open && !f.inSlot(41).open) {
    if (n == 67) return simple(K::PostMainCommand, cmd::kMemberNumberCheck);
    if (n == 82) return simple(K::CopyBlankPicture);
  }
  return nothing();
}

std::string describe(const KeyReaction& r) {
  switch (r.kind) {
    case K::Nothing: return "Nothing";
    case K::ArmEnter: return "ArmEnter";
    case K::PostMainCommand: return "PostMainCommand " + std::to_string(r.id);
    case K::PostToWindow: return "PostToWindow " + std::to_string(r.id) + " -> " + std::to_string(r.window);
    case K::RecordCommand: return "RecordCommand " + std::to_string(r.id);
    case K::SearchField:
      return "SearchField " + std::to_string(r.window) + "/" + std::to_string(r.control) + " " +
             std::to_string(r.selStart) + ".." + std::to_string(r.selEnd);
    case K::ContextAtFocus: return "ContextAtFocus";
    case K::OpenResubmissions: return "OpenResubmissions";
    case K::AskUnlockAll: return "AskUnlockAll";
    case K::DeleteReference: return "DeleteReference";
    case K::DeleteMemberOnly: return "DeleteMemberOnly";
    case K::CopyBlankPicture: return "CopyBlankPicture";
  }
  return "?";
}

}  // namespace zev::app
