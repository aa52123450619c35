// The "Listen" dialog drawn by the Qt layer: the clerk picks members one
// per line in the memo edit, pressing Return between the numbers, and
// counts them. What the widget hands over (lines ending in CR LF) must
// give every number.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "gui/DialogWindow.h"
#include "gui/GuiTestSupport.h"
#include "gui/QtAppView.h"
#include "lists/ListSession.h"

namespace zev::test {
namespace {

using lists::MemberListDialog;

TEST(PickedMembersWindow, NumbersTypedOnePerLineAreAllCounted) {
  guiApp();
  ListSession s(sessionMembers());
  gui::QtAppView view(s.w.app());
  auto& d = s.open();
  gui::DialogWindow* window = view.windowOf(d.hwnd());
  ASSERT_NE(window, nullptr);
  window->show();
  s.tick(d, MemberListDialog::kEnde, false);
  s.choose(d, MemberListDialog::kEinzeln);

  auto* memo = dynamic_cast<QPlainTextEdit*>(window->widgetFor(MemberListDialog::kNummern));
  ASSERT_NE(memo, nullptr);
  memo->setFocus();
  typeText(memo, QStringLiteral("1000002"));
  typeKey(memo, Qt::Key_Return, QStringLiteral("\r"));
  typeText(memo, QStringLiteral("1000003"));
  typeKey(memo, Qt::Key_Return, QStringLiteral("\r"));
  typeText(memo, QStringLiteral("1000004"));
  EXPECT_EQ(d.getText(MemberListDialog::kNummern), "1000002\r\n1000003\r\n1000004") << "what the widget hands over";

  s.w.ui.expectMessage("Zählen Mitgliederliste fertig.");
  s.click(d, MemberListDialog::kZaehlen);
  EXPECT_EQ(d.lastResult().counters.read, 3);
  EXPECT_EQ(d.lastResult().counters.found, 3);
}

}  // namespace
}  // namespace zev::test
