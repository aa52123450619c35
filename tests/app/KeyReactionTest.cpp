// What the hot keys do, depending on which window has the focus.
#include <gtest/gtest.h>

#include "app/KeyReaction.h"
#include "framework/Messages.h"

namespace zev::app {
namespace {

using K = KeyReaction::Kind;

constexpr int kMember = 150;

ShellFacts memberFocused(char mode = 'A', int page = 1000) {
  ShellFacts f;
  f.member = {};
  f.member.open = f.member.active = f.member.focused = true;
  f.member.mode = mode;
  f.member.page = page;
  f.member.hwnd = kMember;
  return f;
}

TEST(KeyReaction, EnterThatClosedAPasswordPromptDoesNotSave) {
  ShellFacts f;
  f.lEnter = false;  // the prompt's caller cleared it
  EXPECT_EQ(keyReaction(13, f).kind, K::ArmEnter);
  f.lEnter = true;  // armed by that Enter
  KeyReaction next = keyReaction(13, f);
  EXPECT_EQ(next.kind, K::PostMainCommand);
  EXPECT_EQ(next.id, fw::USR_SAVE);
}

TEST(KeyReaction, EnterWhilePasswordPromptIsOpenNeverSaves) {
  ShellFacts f;
  f.inSlot(2).open = true;
  EXPECT_EQ(keyReaction(13, f).kind, K::Nothing);
}

TEST(KeyReaction, EnterDoesNotSaveInTheseSituations) {
  struct Case {
    const char* what;
    void (*set)(ShellFacts&);
  };
  const Case cases[] = {
      {"member dialog on its page 3000", [](ShellFacts& f) { f.member = {true, true, true, 'A', 3000}; }},
      {"legal advice on page 3000", [](ShellFacts& f) { f.inSlot(7) = {true, false, false, 'A', 3000}; }},
      {"landlords on page 4000", [](ShellFacts& f) { f.inSlot(9) = {true, false, false, 'A', 4000}; }},
      {"a table view open", [](ShellFacts& f) { f.inSlot(1).open = true; }},
      {"the copy window open", [](ShellFacts& f) { f.memberSub[kSubCopy].open = true; }},
      {"the fees window active", [](ShellFacts& f) { f.memberSub[kSubFees] = {true, true}; }},
      {"invoices page 1000 on 1081",
       [](ShellFacts& f) { f.inSlot(30) = {true, true, true, 'A', 1000, 1081}; }},
      {"e-mail active, not on 2203", [](ShellFacts& f) { f.inSlot(41) = {true, true, true, 'A', 1000, 2201}; }},
      {"consultations active on 2000", [](ShellFacts& f) { f.memberSub[kSubConsultations] = {true, true, true, 'A', 2000}; }},
      {"member and word fields open",
       [](ShellFacts& f) {
         f.member.open = true;
         f.inSlot(49).open = true;
       }},
  };
  for (const auto& c : cases) {
    ShellFacts f;
    c.set(f);
    EXPECT_EQ(keyReaction(13, f).kind, K::Nothing) << c.what;
  }
  ShellFacts ok;
  ok.inSlot(41) = {true, true, true, 'A', 1000, 2203};
  EXPECT_EQ(keyReaction(13, ok).kind, K::PostMainCommand) << "e-mail dialog with the focus on 2203";
  ShellFacts inv;
  inv.inSlot(30) = {true, true, true, 'A', 2000, 1081};
  EXPECT_EQ(keyReaction(13, inv).kind, K::PostMainCommand) << "invoices on another page";
}

TEST(KeyReaction, FunctionKeysGoToTheMemberDialogWhileItViewsWithTheFocus) {
  struct Case {
    int n;
    int command;
  };
  const Case cases[] = {{1, 102},  {2, 103},  {3, 104},  {4, 105},  {5, 106},  {6, 107},  {7, 108},
                        {8, 109},  {9, 110},  {10, 111}, {14, 112}, {15, 115}, {16, 120}, {68, 116},
                        {75, 117}, {69, 118}, {87, 119}, {84, 121}};
  for (const auto& c : cases) {
    KeyReaction r = keyReaction(c.n, memberFocused());
    EXPECT_EQ(r.kind, K::PostToWindow) << c.n;
    EXPECT_EQ(r.window, kMember) << c.n;
    EXPECT_EQ(r.id, c.command) << c.n;
  }
}

TEST(KeyReaction, FunctionKeysDoNothingElsewhere) {
  ShellFacts editing = memberFocused('E');
  ShellFacts notFocused = memberFocused();
  notFocused.member.focused = false;
  ShellFacts viewFocused = memberFocused();
  viewFocused.member.focused = false;
  viewFocused.inSlot(1) = {true, true, true};
  viewFocused.inSlot(1).viewType = 12;
  ShellFacts noMember;
  for (int n = 1; n <= 10; ++n) {
    for (const ShellFacts* f : {&editing, &notFocused, &viewFocused, &noMember})
      EXPECT_EQ(keyReaction(n, *f).kind, K::Nothing) << "F-key reaction " << n;
  }
}

TEST(KeyReaction, CursorKeysBrowseTheMemberDialogExceptOnItsListPage) {
  EXPECT_EQ(keyReaction(38, memberFocused()), (KeyReaction{K::RecordCommand, 0, fw::USR_PREV}));
  EXPECT_EQ(keyReaction(40, memberFocused()), (KeyReaction{K::RecordCommand, 0, fw::USR_NEXT}));
  EXPECT_EQ(keyReaction(40, memberFocused('A', 2000)).kind, K::Nothing);
}

TEST(KeyReaction, SearchFields) {
  ShellFacts byName = memberFocused();
  byName.orderMitglied = 2;
  EXPECT_EQ(describe(keyReaction(12, byName)), "SearchField 150/201 30..-1");
  EXPECT_EQ(keyReaction(12, memberFocused()).kind, K::Nothing) << "F12 only in name order";
  ShellFacts att = memberFocused();
  att.memberSub[kSubAttachments] = {true, true, true};
  att.memberSub[kSubAttachments].hwnd = 160;
  EXPECT_EQ(describe(keyReaction(83, att)), "SearchField 160/201 0..-1");

  struct Case {
    int slot;
    int n;
    const char* expected;
  };
  const Case cases[] = {
      {5, 83, "SearchField 105/201 0..-1"},  {4, 12, "SearchField 104/201 25..25"},
      {7, 12, "SearchField 107/201 10..10"}, {8, 12, "SearchField 108/201 25..25"},
      {10, 12, "SearchField 110/201 25..25"}, {30, 12, "SearchField 130/201 30..25"},
      {30, 83, "SearchField 130/201 0..-1"}, {9, 83, "SearchField 109/201 0..-1"},
  };
  for (const auto& c : cases) {
    ShellFacts f;
    f.inSlot(c.slot) = {true, true, true, 'A', 1000};
    f.inSlot(c.slot).hwnd = 100 + c.slot;
    f.orderMiPerson = f.orderMitgverw = f.orderMahnB = f.orderMitglied = 2;
    f.orderRegister = 1;
    EXPECT_EQ(describe(keyReaction(c.n, f)), c.expected) << "slot " << c.slot;
  }
  ShellFacts inv;
  inv.inSlot(30) = {true, true, true, 'A', 3000};
  inv.inSlot(30).hwnd = 130;
  EXPECT_EQ(describe(keyReaction(83, inv)), "SearchField 130/209 0..-1");
}

TEST(KeyReaction, MemberDialogCorrections) {
  EXPECT_EQ(keyReaction(85, memberFocused()).kind, K::AskUnlockAll);
  EXPECT_EQ(keyReaction(86, memberFocused()).kind, K::DeleteReference);
  EXPECT_EQ(keyReaction(67, memberFocused()).kind, K::DeleteMemberOnly);
  EXPECT_EQ(keyReaction(85, ShellFacts{}).kind, K::Nothing) << "Alt-U belongs to the member dialog";
}

TEST(KeyReaction, AltCWithoutMemberOrMailDialogChecksTheMemberNumbers) {
  EXPECT_EQ(keyReaction(67, ShellFacts{}), (KeyReaction{K::PostMainCommand, 0, 519}));
  ShellFacts mail;
  mail.inSlot(41).open = true;
  EXPECT_EQ(keyReaction(67, mail).kind, K::Nothing);
  EXPECT_EQ(keyReaction(82, ShellFacts{}).kind, K::CopyBlankPicture);
}

TEST(KeyReaction, ContextMenuKeyAndResubmissions) {
  EXPECT_EQ(keyReaction(11, ShellFacts{}).kind, K::ContextAtFocus);
  EXPECT_EQ(keyReaction(88, memberFocused()).kind, K::OpenResubmissions);
}

}  // namespace
}  // namespace zev::app
