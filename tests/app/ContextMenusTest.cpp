// Which context menu a right-click opens, and which of its items can be chosen.
#include <gtest/gtest.h>

#include <functional>

#include "app/ContextMenus.h"

namespace zev::app {
namespace {

using P = PopupKind;

WindowFacts activeWin(int page = 1000) {
  WindowFacts w;
  w.open = w.active = w.focused = true;
  w.page = page;
  return w;
}

WindowFacts openWin(int page = 1000) {
  WindowFacts w;
  w.open = true;
  w.page = page;
  return w;
}

WindowFacts view(int type, bool active = true) {
  WindowFacts w = active ? activeWin() : openWin();
  w.viewType = type;
  return w;
}

struct Case {
  const char* situation;
  std::function<void(ShellFacts&)> set;
  P popup;
  int rule;
  bool notice = false;
};

TEST(ContextMenus, TheFirstRuleThatAppliesDecides) {
  const Case cases[] = {
      {"address take-over, view type 48", [](ShellFacts& f) { f.inSlot(34) = openWin(); f.inSlot(1) = view(48); }, P::Tab, 1},
      {"address take-over, other view", [](ShellFacts& f) { f.inSlot(34) = openWin(); f.inSlot(1) = view(5); }, P::None, 1},
      {"replacing data active", [](ShellFacts& f) { f.inSlot(32) = activeWin(); }, P::None, 2},
      {"copy window active", [](ShellFacts& f) { f.memberSub[kSubCopy] = activeWin(); }, P::None, 3},
      {"attachments window", [](ShellFacts& f) { f.memberSub[kSubAttachments] = activeWin(); }, P::Anlage, 4},
      {"history with view 45", [](ShellFacts& f) { f.inSlot(36) = openWin(); f.inSlot(1) = view(45); }, P::DelTab, 5},
      {"e-mail with view 44", [](ShellFacts& f) { f.inSlot(41) = openWin(); f.inSlot(1) = view(44); }, P::Menu, 5},
      {"landlords with managers view", [](ShellFacts& f) { f.inSlot(9) = openWin(); f.inSlot(1) = view(52); }, P::Menu, 6},
      {"invoices page 1000", [](ShellFacts& f) { f.inSlot(30) = activeWin(1000); }, P::Menu, 7},
      {"invoices, no view", [](ShellFacts& f) { f.inSlot(30) = activeWin(2000); }, P::None, 7},
      {"invoices page 5000 with attachment view",
       [](ShellFacts& f) { f.inSlot(30) = openWin(5000); f.inSlot(1) = view(31); }, P::Anlage, 7},
      {"invoices with view 42", [](ShellFacts& f) { f.inSlot(30) = openWin(2000); f.inSlot(1) = view(42); }, P::DelTab, 7},
      {"invoices with another view goes on", [](ShellFacts& f) { f.inSlot(30) = openWin(2000); f.inSlot(1) = view(12); }, P::Tab, 18},
      {"association data, view 18", [](ShellFacts& f) { f.inSlot(11) = openWin(); f.inSlot(1) = view(18); }, P::Tab, 9},
      {"SEPA master data active", [](ShellFacts& f) { f.inSlot(11) = openWin(); f.inSlot(43) = activeWin(); }, P::Menu, 9},
      {"association dialog active", [](ShellFacts& f) { f.inSlot(11) = activeWin(); }, P::EditVerein, 9},
      {"old bank data", [](ShellFacts& f) { f.member = openWin(); f.memberSub[kSubOldBank] = activeWin(); }, P::Menu, 10},
      {"future addresses without view", [](ShellFacts& f) { f.member = openWin(); f.memberSub[kSubFutureAddress] = openWin(); }, P::None, 10},
      {"old addresses, view type 1",
       [](ShellFacts& f) { f.member = openWin(); f.memberSub[kSubOldAddresses] = openWin(); f.inSlot(1) = view(1); }, P::DelTab, 10},
      {"view type 49", [](ShellFacts& f) { f.inSlot(1) = view(49); }, P::Tab, 11},
      {"view type 62 open, another dialog active", [](ShellFacts& f) { f.inSlot(1) = view(62, false); f.inSlot(4) = activeWin(); }, P::Tab, 11},
      {"view type 10", [](ShellFacts& f) { f.inSlot(1) = view(10); }, P::DelTab, 11},
      {"e-mail, view 57", [](ShellFacts& f) { f.inSlot(41) = openWin(); f.inSlot(1) = view(57); }, P::None, 12},
      {"e-mail, view 34", [](ShellFacts& f) { f.inSlot(41) = openWin(); f.inSlot(1) = view(34); }, P::Tab, 12},
      {"events view", [](ShellFacts& f) { f.inSlot(1) = view(43); }, P::Menu, 13},
      {"second view type 44", [](ShellFacts& f) { f.inSlot(22) = view(44); }, P::Menu, 14},
      {"second view type 61", [](ShellFacts& f) { f.inSlot(22) = view(61); }, P::None, 14},
      {"direct debits, non-payers", [](ShellFacts& f) { f.inSlot(14) = activeWin(4000); f.inSlot(14).recordUnderList = true; }, P::DelTab, 15},
      {"direct debits elsewhere", [](ShellFacts& f) { f.inSlot(14) = activeWin(1000); }, P::None, 15},
      {"letters active", [](ShellFacts& f) { f.inSlot(16) = activeWin(); }, P::None, 16},
      {"dunning with view 21", [](ShellFacts& f) { f.inSlot(15) = openWin(); f.inSlot(1) = view(21); }, P::None, 16},
      {"list page 2000 with selections", [](ShellFacts& f) { f.inSlot(18) = openWin(2000); f.inSlot(1) = view(13); }, P::DelTab, 16},
      {"court dunning page 4000 with selections",
       [](ShellFacts& f) { f.member = openWin(); f.inSlot(10) = openWin(4000); f.inSlot(1) = view(13); }, P::DelTab, 17},
      {"court dunning page 1000 with courts",
       [](ShellFacts& f) { f.member = openWin(); f.inSlot(10) = openWin(1000); f.inSlot(1) = view(33); }, P::EditVerein, 17},
      {"member journal view", [](ShellFacts& f) { f.member = openWin(2000); f.inSlot(1) = view(25); }, P::Tab, 18},
      {"member landlords view", [](ShellFacts& f) { f.member = openWin(); f.inSlot(1) = view(26); }, P::None, 18},
      {"colours view", [](ShellFacts& f) { f.inSlot(1) = view(60); }, P::None, 18},
      {"member dialog page 4000", [](ShellFacts& f) { f.member = activeWin(4000); }, P::Bu, 19},
      {"member dialog page 3000", [](ShellFacts& f) { f.member = activeWin(3000); }, P::EditVerein, 19},
      {"member dialog page 2000", [](ShellFacts& f) { f.member = activeWin(2000); }, P::None, 19},
      {"member dialog page 1000", [](ShellFacts& f) { f.member = activeWin(1000); }, P::Menu, 19},
      {"fees window", [](ShellFacts& f) { f.member = openWin(); f.memberSub[kSubFees] = activeWin(); }, P::None, 19},
      {"second person on its list page", [](ShellFacts& f) { f.member = openWin(); f.inSlot(4) = activeWin(2000); }, P::None, 19},
      {"second person alone", [](ShellFacts& f) { f.inSlot(4) = activeWin(); }, P::Menu, 20},
      {"nothing special", [](ShellFacts&) {}, P::None, 21},
  };
  for (const auto& c : cases) {
    ShellFacts f;
    f.lUpd = f.lReUpd = f.lMailing = true;
    c.set(f);
    ContextChoice got = chooseContextMenu(f, 'A');
    EXPECT_EQ(got.popup, c.popup) << c.situation;
    EXPECT_EQ(got.rule, c.rule) << c.situation;
    EXPECT_FALSE(got.noticeNoRight) << c.situation;
  }
}

TEST(ContextMenus, WithoutTheRightToChangeDataANoticeInsteadOfAMenu) {
  const Case cases[] = {
      {"member dialog", [](ShellFacts& f) { f.member = activeWin(); }, P::None, 8, true},
      {"association dialog", [](ShellFacts& f) { f.inSlot(11) = activeWin(); }, P::None, 8, true},
      {"association, users view", [](ShellFacts& f) { f.inSlot(11) = openWin(); f.inSlot(1) = view(18); }, P::Tab, 8, false},
      {"invoices page 1000 without invoice right", [](ShellFacts& f) { f.lReUpd = false; f.inSlot(30) = activeWin(1000); }, P::None, 7, true},
      {"consultations go on to the later rules",
       [](ShellFacts& f) { f.member = openWin(); f.memberSub[kSubConsultations] = activeWin(); }, P::Menu, 19, false},
  };
  for (const auto& c : cases) {
    ShellFacts f;
    f.lReUpd = true;
    c.set(f);
    ContextChoice got = chooseContextMenu(f, 'A');
    EXPECT_EQ(got.noticeNoRight, c.notice) << c.situation;
    EXPECT_EQ(got.popup, c.popup) << c.situation;
    EXPECT_EQ(got.rule, c.rule) << c.situation;
  }
  ShellFacts mail;
  mail.lUpd = true;
  mail.inSlot(41) = openWin();
  mail.inSlot(1) = view(56);
  EXPECT_TRUE(chooseContextMenu(mail, 'A').noticeNoRight) << "mail accounts need the mailing right";
}

std::string states(const ContextMenu& m) {
  std::string s;
  for (const auto& i : m.items) s += std::to_string(i.id) + (i.enabled ? "+ " : "- ");
  return s;
}

TEST(ContextMenus, ItemStates) {
  ShellFacts f;
  f.lUpd = true;
  // Legal protection without a record for the member: only "Neu".
  f.inSlot(6) = activeWin();
  f.inSlot(6).noRecord = true;
  EXPECT_EQ(states(contextMenuFor(chooseContextMenu(f, 'A'), f)), "1000- 1001+ 1002- 1009- 1106- ");
  f.inSlot(6).noRecord = false;
  EXPECT_EQ(states(contextMenuFor(chooseContextMenu(f, 'A'), f)), "1000+ 1001- 1002- 1009+ 1106- ");
  EXPECT_EQ(states(contextMenuFor(chooseContextMenu(f, 'E'), f)), "1000- 1001- 1002+ 1009- 1106+ ");
  // The legal-advice register allows "Neu" beside a record.
  ShellFacts r;
  r.lUpd = true;
  r.inSlot(7) = activeWin();
  EXPECT_EQ(states(contextMenuFor(chooseContextMenu(r, 'A'), r)), "1000+ 1001+ 1002- 1009+ 1106- ");

  ContextChoice bu{P::Bu, 'A'};
  EXPECT_EQ(states(contextMenuFor(bu, f)), "1000+ 904+ 1002- 1106- ");
  bu.mode = 'E';
  EXPECT_EQ(states(contextMenuFor(bu, f)), "1000- 904- 1002+ 1106+ ");
  EXPECT_EQ(states(contextMenuFor({P::DelTab, 'A'}, f)), "1000- 1001- 1009+ ");
  EXPECT_EQ(states(contextMenuFor({P::EditVerein, 'A'}, f)), "1000+ 1002- 1106- ");
  EXPECT_EQ(states(contextMenuFor({P::EditVerein, 'E'}, f)), "1000- 1002+ 1106+ ");
  EXPECT_EQ(states(contextMenuFor({P::Anlage, 'E'}, f)), "1000- 1009- 1002+ 1106+ ");
  EXPECT_EQ(loadContextMenu(P::Bu).resource, "TRACKBUCHEN");
}

TEST(ContextMenus, LookupTableItemsByTypeCode) {
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"GBEZ", "1000+ 1001- 1009- "}, {"ANLG", "1000- 1001+ 1009+ "}, {"ANRD", "1000+ 1001+ 1009+ "},
      {"WVLG", "1000+ 1001+ 1009+ "}, {"DBQ0", "1000- 1001- 1009+ "}, {"XYZ", "1000- 1001+ 1009- "},
  };
  for (const auto& c : cases) {
    ShellFacts f;
    f.aTypName = {"GBEZ", "ANLG", "ANRD"};
    f.cTabFilter = c.code;
    EXPECT_EQ(states(contextMenuFor({P::Tab, 'A'}, f)), c.expected) << c.code;
  }
}

}  // namespace
}  // namespace zev::app
