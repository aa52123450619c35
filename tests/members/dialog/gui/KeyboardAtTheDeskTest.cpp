// A clerk works the member dialog from the keyboard in the real windows of
// zev4win (main window with its key handling, dialog windows, Qt message
// boxes): Return answers "Änderungen speichern?" once and saves, Alt+letter
// never lands in a field, Up/Down and Escape in a drop-down stay in the
// drop-down, and messages take the keyboard, centred on the clerk's window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "framework/Control.h"
#include "framework/TableViewDialog.h"
#include "base/StringUtil.h"
#include "gui/DialogWindow.h"
#include "gui/NoticeWindow.h"
#include "gui/QtAppView.h"
#include "gui/QtEventLoop.h"
#include "gui/QtMainWindow.h"
#include "gui/QtUi.h"
#include "gui/GuiTestSupport.h"
#include "members/dialog/MemberDialogSession.h"

namespace zev::members {
namespace {

using D = MemberMasterDialog;

// Answers every message box that opens by the keys given (default:
// Return), as the clerk would, and counts the boxes; after `limit` boxes it
// cancels them, so that a box that keeps coming back ends the test.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(int key = Qt::Key_Return, int limit = 3) : key_(key), limit_(limit) {
    timer_.setInterval(30);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
  }
  int boxes = 0;
  QStringList texts;
  bool hadFocus = true;    // every box had the keyboard when it was answered
  bool centred = true;     // every box stood centred on its parent window
  QWidget* parent = nullptr;

 private:
  void look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box == last_) return;
    last_ = box;
    ++boxes;
    texts << box->text();
    parent = box->parentWidget();
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != box) hadFocus = false;
    if (parent) {
      QPoint off = box->frameGeometry().center() - parent->window()->frameGeometry().center();
      if (off.manhattanLength() > 60) centred = false;
    }
    if (boxes > limit_) {
      box->reject();
      return;
    }
    QTest::keyClick(focus && focus->window() == box ? focus : box, static_cast<Qt::Key>(key_));
  }
  QTimer timer_;
  QMessageBox* last_ = nullptr;
  int key_;
  int limit_;
};

class KeyboardAtTheDesk : public ::testing::Test {
 protected:
  KeyboardAtTheDesk() {
    work.onApplication = [this](app::MainWindow& a) {
      loop = std::make_unique<gui::QtEventLoop>(a);
      window = std::make_unique<gui::QtMainWindow>(a);
      window->resize(1300, 900);
    };
  }
  ~KeyboardAtTheDesk() override {
    work.ui.showMessagesWith(nullptr);
    window.reset();
    loop.reset();
  }
  void SetUp() override {
    ASSERT_EQ(work.start(), app::Startup::Outcome::Run);
    window->show();
    ASSERT_NE(clerk.open(work.app()), nullptr);
    dlg = clerk.dlg;
    int nr = 1000001;
    for (const char* name : {"Albers", "Brandt", "Conrad"}) {
      clerk.newMember(std::to_string(nr++), name, "Eva");
      clerk.save();
      ASSERT_EQ(dlg->mode(), 'A') << name;
    }
    work.app().notice().ok();  // "unbekannt" of the invented postcodes
    dialogWindow = window->appView().windowOf(dlg->hwnd());
    ASSERT_NE(dialogWindow, nullptr);
    dialogWindow->activateWindow();
    settle();
    // From here on the clerk answers the Qt message boxes with the keyboard.
    work.ui.showMessagesWith(&qtUi);
  }
  void settle(int ms = 200) {
    test::processUntil([] { return false; }, ms);
  }
  QWidget* focusOn(int id) {
    QWidget* w = dialogWindow->widgetFor(id);
    EXPECT_NE(w, nullptr) << id;
    if (!w) return nullptr;
    dialogWindow->activateWindow();
    EXPECT_TRUE(test::processUntil([this] { return QApplication::activeWindow() == dialogWindow; }));
    w->setFocus(Qt::TabFocusReason);
    settle(100);
    return w;
  }

  // The dialog control that has the keyboard (0: none of them).
  int focusedId() {
    QWidget* f = QApplication::focusWidget();
    if (!f) return 0;
    for (int id : dlg->controlIds()) {
      const fw::Control* c = dlg->findControl(id);
      if (!c || c->kind == fw::ControlKind::Page || c->kind == fw::ControlKind::GroupBox) continue;
      QWidget* w = dialogWindow->widgetFor(id);
      if (w && (w == f || w->isAncestorOf(f))) return id;
    }
    return 0;
  }
  // Tab (or Shift+Tab) as the clerk presses it, to whatever has the keyboard.
  int tab(bool back = false) {
    QWidget* f = QApplication::focusWidget();
    if (!f) return 0;
    QTest::keyClick(f, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    settle(60);
    return focusedId();
  }

  test::GuiAppReady qt;
  test::Workplace work;
  gui::QtUi qtUi;
  std::unique_ptr<gui::QtEventLoop> loop;
  std::unique_ptr<gui::QtMainWindow> window;
  test::Clerk clerk{work.ui};
  D* dlg = nullptr;
  gui::DialogWindow* dialogWindow = nullptr;
};

TEST_F(KeyboardAtTheDesk, ReturnOnTheSaveQuestionSavesOnceAndAsksNoMore) {
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  QWidget* name = focusOn(D::kName);
  ASSERT_NE(name, nullptr);
  QTest::keyClick(name, Qt::Key_End);
  QTest::keyClicks(name, "-Meier");
  BoxAnswerer answer;
  QTest::keyClick(name, Qt::Key_Return);  // Enter saves: "Änderungen speichern?"
  test::processUntil([&] { return dlg->mode() == 'A' || answer.boxes > 3; }, 4000);
  settle();
  EXPECT_EQ(answer.boxes, 1) << answer.texts.join(" | ").toStdString();
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(clerk.text(D::kName), "Conrad-Meier");
  EXPECT_EQ(test::fieldOf(work.table("MITGLIED"), "NAME", "NAME", "Conrad-Meier"), "Conrad-Meier");
}

TEST_F(KeyboardAtTheDesk, ClickingSpeichernSavesWithoutAskingAgain) {
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  QWidget* name = focusOn(D::kName);
  ASSERT_NE(name, nullptr);
  QTest::keyClick(name, Qt::Key_End);
  QTest::keyClicks(name, "-Schulz");
  auto* save = qobject_cast<QPushButton*>(dialogWindow->widgetFor(D::kBtnSave));
  ASSERT_NE(save, nullptr);
  BoxAnswerer answer(Qt::Key_Escape);  // a question would be cancelled: nothing saved
  QTest::mouseClick(save, Qt::LeftButton);
  test::processUntil([&] { return dlg->mode() == 'A' || answer.boxes > 0; }, 4000);
  settle();
  EXPECT_EQ(answer.boxes, 0) << answer.texts.join(" | ").toStdString();
  EXPECT_EQ(dlg->mode(), 'A');
  EXPECT_EQ(test::fieldOf(work.table("MITGLIED"), "NAME", "NAME", "Conrad-Schulz"), "Conrad-Schulz");
}

TEST_F(KeyboardAtTheDesk, TabGoesFromFieldToFieldInOrderPastTheLookupButtons) {
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  ASSERT_NE(focusOn(D::kAnredkz), nullptr);
  std::vector<int> route{focusedId()};
  for (int i = 0; i < 14; ++i) route.push_back(tab());
  for (int id : route) {
    const fw::Control* c = dlg->findControl(id);
    ASSERT_NE(c, nullptr) << "the keyboard left the dialog's controls after " << route.size();
    EXPECT_NE(c->kind, fw::ControlKind::BitmapButton) << "a lookup button is a tab stop: " << id;
  }
  // Down the address as it stands on the page.
  std::vector<int> expected{D::kAnredkz, D::kTitel, D::kVname, D::kName, D::kGebdat, D::kStrasse,
                            D::kZuadresse, D::kPlz, D::kOrt, D::kTelef, D::kEmail, D::kStaat};
  ASSERT_GE(route.size(), expected.size());
  EXPECT_EQ(std::vector<int>(route.begin(), route.begin() + static_cast<long>(expected.size())), expected);
  // Shift+Tab goes back the same way.
  EXPECT_EQ(tab(true), route[route.size() - 2]);
  EXPECT_EQ(tab(true), route[route.size() - 3]);
  clerk.command(fw::USR_CANCEL);
}

TEST_F(KeyboardAtTheDesk, AltDownOpensTheLookupAndReturnTakesTheRowAndClosesIt) {
  clerk.command(fw::USR_EDIT);
  QWidget* salutation = focusOn(D::kAnredkz);
  ASSERT_NE(salutation, nullptr);
  QTest::keyClick(salutation, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(test::processUntil([&] { return work.app().slotDialog(1) != nullptr; }, 2000)) << "no lookup";
  fw::Dialog* lookup = work.app().slotDialog(1);
  gui::DialogWindow* lookupWindow = window->appView().windowOf(lookup->hwnd());
  ASSERT_NE(lookupWindow, nullptr);
  ASSERT_TRUE(test::processUntil([&] { return QApplication::activeWindow() == lookupWindow; }, 2000));
  QPoint off = lookupWindow->frameGeometry().center() - dialogWindow->frameGeometry().center();
  EXPECT_LE(off.manhattanLength(), 60) << "the lookup opens centred on the member dialog";
  QWidget* list = lookupWindow->widgetFor(fw::TableViewDialog::kList);
  ASSERT_NE(list, nullptr);
  list->setFocus(Qt::TabFocusReason);
  settle(100);
  auto* grid = lookup->browse(fw::TableViewDialog::kList);
  ASSERT_NE(grid, nullptr);
  ASSERT_FALSE(grid->rows().empty()) << "the salutation table is empty";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  const std::string chosen(trim(static_cast<fw::TableViewDialog*>(lookup)->field("TABNR").text()));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(test::processUntil([&] { return work.app().slotDialog(1) == nullptr; }, 2000)) << "Return left it open";
  EXPECT_EQ(clerk.text(D::kAnredkz), chosen);
  clerk.command(fw::USR_CANCEL);
}

TEST_F(KeyboardAtTheDesk, TheMemberDialogFitsTheScreenAndScrollsToTheField) {
  // The test screen (800 x 600) is smaller than the dialog's content.
  const QRect avail = dialogWindow->screen()->availableGeometry();
  EXPECT_LE(dialogWindow->width(), avail.width());
  EXPECT_LE(dialogWindow->height(), avail.height() - 30);
  EXPECT_TRUE(avail.contains(dialogWindow->geometry())) << "the window stands beyond the screen";
  // The buttons and the last fields are reached by scrolling to them.
  clerk.command(fw::USR_EDIT);
  for (int id : {D::kMonatrz, D::kName}) {
    QWidget* field = focusOn(id);
    ASSERT_NE(field, nullptr);
    QRect shown(field->mapTo(dialogWindow, QPoint(0, 0)), field->size());
    EXPECT_TRUE(dialogWindow->rect().contains(shown)) << id << " is out of sight";
  }
  clerk.command(fw::USR_CANCEL);
}

TEST_F(KeyboardAtTheDesk, TabLeavesTheMemberList) {
  dlg->setActivePage(D::kPageList);
  settle();
  QWidget* list = focusOn(D::kList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(focusedId(), D::kList);
  const uint32_t shown = dlg->nRecord;
  EXPECT_NE(tab(), D::kList) << "Tab stayed in the list";
  EXPECT_NE(focusedId(), 0);
  EXPECT_EQ(dlg->nRecord, shown) << "Tab moved to another member";
  ASSERT_NE(focusOn(D::kList), nullptr);
  EXPECT_NE(tab(true), D::kList) << "Shift+Tab stayed in the list";
}

TEST_F(KeyboardAtTheDesk, NeuAendernSpeichernHaveMnemonics) {
  QWidget* name = focusOn(D::kName);
  ASSERT_NE(name, nullptr);
  QTest::keyClick(name, Qt::Key_Adiaeresis, Qt::AltModifier);  // Alt+Ä: "&Ändern"
  ASSERT_TRUE(test::processUntil([&] { return dlg->mode() == 'E'; }, 2000)) << dlg->mode();
  name = focusOn(D::kName);
  QTest::keyClick(name, Qt::Key_End);
  QTest::keyClicks(name, "-Roth");
  EXPECT_EQ(dlg->getText(D::kName).find("ä"), std::string::npos) << "Alt+Ä typed into the field";
  BoxAnswerer answer(Qt::Key_Escape);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);  // Alt+P: "S&peichern"
  ASSERT_TRUE(test::processUntil([&] { return dlg->mode() == 'A'; }, 3000)) << dlg->mode();
  EXPECT_EQ(answer.boxes, 0) << "the click on Speichern is the answer";
  EXPECT_EQ(test::fieldOf(work.table("MITGLIED"), "NAME", "NAME", "Conrad-Roth"), "Conrad-Roth");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);  // Alt+N: "&Neu"
  ASSERT_TRUE(test::processUntil([&] { return dlg->mode() == 'N'; }, 2000)) << dlg->mode();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);  // Alt+B: "A&bbrechen"
  EXPECT_TRUE(test::processUntil([&] { return dlg->mode() == 'A'; }, 2000)) << dlg->mode();
}

TEST_F(KeyboardAtTheDesk, AltLetterIsAHotKeyAndNeverTypedIntoAField) {
  clerk.command(fw::USR_EDIT);
  ASSERT_EQ(dlg->mode(), 'E');
  for (int id : {D::kStaat, D::kName}) {
    QWidget* field = focusOn(id);
    ASSERT_NE(field, nullptr);
    const std::string before = dlg->getText(id);
    QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::AltModifier);
    settle(100);
    EXPECT_EQ(dlg->getText(id), before) << id;
    if (auto* e = qobject_cast<QLineEdit*>(field)) EXPECT_EQ(e->text().toStdString(), before) << id;
  }
  clerk.command(fw::USR_CANCEL);
}

TEST_F(KeyboardAtTheDesk, UpDownAndEscapeInADropDownStayInTheDropDown) {
  const uint32_t shown = dlg->nRecord;
  const std::string who = clerk.text(D::kName);
  auto* order = qobject_cast<QComboBox*>(focusOn(D::kOrder));
  ASSERT_NE(order, nullptr);
  // Closed: Down chooses the next order, the member stays.
  QTest::keyClick(order, Qt::Key_Down);
  settle();
  EXPECT_EQ(dlg->nRecord, shown);
  // Open: Up and Down move in the list of orders; Escape closes the list
  // and leaves the dialog open.
  order->showPopup();
  ASSERT_TRUE(test::processUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  QWidget* popup = QApplication::activePopupWidget();
  QWidget* inPopup = popup->focusWidget() ? popup->focusWidget() : popup;
  QTest::keyClick(inPopup, Qt::Key_Up);
  QTest::keyClick(inPopup, Qt::Key_Down);
  QTest::keyClick(inPopup, Qt::Key_Down);
  settle();
  EXPECT_EQ(dlg->nRecord, shown);
  QTest::keyClick(inPopup, Qt::Key_Escape);
  settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  ASSERT_TRUE(work.app().hasWindow(dlg->hwnd())) << "Escape closed the dialog";
  EXPECT_EQ(dlg->nRecord, shown);
  // In a field the arrows still move from member to member.
  QWidget* name = focusOn(D::kName);
  QTest::keyClick(name, Qt::Key_Up);
  test::processUntil([&] { return dlg->nRecord != shown; }, 1000);
  EXPECT_NE(clerk.text(D::kName), who);
}

TEST_F(KeyboardAtTheDesk, AQuestionIsModalCentredOnTheDialogAndHasTheKeyboard) {
  ASSERT_NE(focusOn(D::kName), nullptr);  // the clerk works in the member dialog
  BoxAnswerer answer(Qt::Key_Escape);
  fw::Answer a = work.ui.messageBox({"Frage", "Mitglied wirklich löschen?", Buttons::YesNo,
                                     MessageIcon::Question, 1});
  EXPECT_EQ(a, fw::Answer::No);
  EXPECT_EQ(answer.boxes, 1);
  EXPECT_EQ(answer.parent, dialogWindow)
      << "the box belongs to the clerk's window, not to "
      << (answer.parent ? answer.parent->metaObject()->className() : "none");
  EXPECT_TRUE(answer.centred);
  EXPECT_TRUE(answer.hadFocus);
}

TEST_F(KeyboardAtTheDesk, ANoticeTakesTheKeyboardSoReturnClosesItAndNotTheFieldBehind) {
  clerk.command(fw::USR_EDIT);
  QWidget* name = focusOn(D::kName);
  ASSERT_NE(name, nullptr);
  // A notice about the entry takes the keyboard, as after a wrong password.
  work.app().notice().init("Das von Ihnen eingegebene Passwort ist falsch!", dlg->hwnd(), D::kName);
  settle();
  gui::NoticeWindow* notice = &window->appView().noticeWindow();
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(notice->isVisible());
  EXPECT_EQ(QApplication::activeWindow(), notice)
      << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
  QPoint off = notice->frameGeometry().center() - dialogWindow->frameGeometry().center();
  EXPECT_LE(off.manhattanLength(), 60) << "centred on the dialog";
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  BoxAnswerer noSave(Qt::Key_Escape);  // a save question the Return might open is cancelled
  QTest::keyClick(focus, Qt::Key_Return);
  settle();
  EXPECT_FALSE(work.app().notice().isOpen());
  EXPECT_FALSE(notice->isVisible());
  EXPECT_EQ(noSave.boxes, 0) << "Return did not reach the dialog behind";
  EXPECT_EQ(dlg->mode(), 'E');
  EXPECT_EQ(QApplication::activeWindow(), dialogWindow) << "the keyboard goes back";
  EXPECT_EQ(QApplication::focusWidget(), name);
  clerk.command(fw::USR_CANCEL);
}

}  // namespace
}  // namespace zev::members
