// Closing the program while dialogs are open: every record dialog is
// finished in turn (the one with unsaved changes asks), then the main window
// closes; a forced close discards without questions.
#include <gtest/gtest.h>

#include "framework/EditDialog.h"
#include "FrameworkTestSupport.h"
#include "support/DemoPersonDialog.h"

namespace zev::fw {
namespace {

using test::Person;
using test::DemoPersonDialog;
using test::TestApp;

class Closing : public ::testing::Test {
 protected:
  Closing() {
    mueller.name = "Müller";
    schulz.name = "Schulz";
    first = t.app.open<DemoPersonDialog>(mueller);
    second = t.app.open<DemoPersonDialog>(schulz);
    hFirst = first->hwnd();
    hSecond = second->hwnd();
  }
  // The clerk changes the first member's first name and leaves it unsaved.
  void editFirst(const std::string& vorname) {
    t.app.postMessage(hFirst, WM_DLGACTION, USR_EDIT);
    t.app.localExec(0, true);
    first->userSetText(DemoPersonDialog::kVorname, vorname);
  }
  bool open(HWND h) { return t.app.hasWindow(h); }

  TestApp t;
  Person mueller, schulz;
  DemoPersonDialog* first = nullptr;
  DemoPersonDialog* second = nullptr;
  HWND hFirst = kNoWindow, hSecond = kNoWindow;
};

TEST_F(Closing, EachDialogIsFinishedInTurnBeforeTheMainWindowCloses) {
  editFirst("Anna");
  EXPECT_EQ(t.app.dialogInEditMode(), hFirst);
  t.ui.answer(Answer::Yes, "Änderungen speichern?");  // only the dialog with changes asks
  t.app.close();
  t.app.localExec(0, true);
  EXPECT_EQ(mueller.vorname, "Anna");
  EXPECT_FALSE(open(hFirst));
  EXPECT_FALSE(open(hSecond));
  EXPECT_TRUE(t.app.destroyed());
  EXPECT_EQ(t.ui.messageTexts().size(), 1u);
}

TEST_F(Closing, ForcedCloseDiscardsEveryEditWithoutQuestions) {
  editFirst("Anna");
  t.app.postMessage(hSecond, WM_DLGACTION, USR_EDIT);
  t.app.localExec(0, true);
  second->userSetText(DemoPersonDialog::kVorname, "Bernd");
  t.app.close(kCloseDiscard);
  t.app.localExec(0, true);
  EXPECT_TRUE(t.ui.events().empty());
  EXPECT_EQ(mueller.vorname, "");
  EXPECT_EQ(schulz.vorname, "");
  EXPECT_TRUE(t.app.destroyed());
}

TEST_F(Closing, SilentCloseSavesEveryEditWithoutQuestions) {
  editFirst("Anna");
  t.app.close(kCloseSaveSilently);
  t.app.localExec(0, true);
  EXPECT_TRUE(t.ui.events().empty());
  EXPECT_EQ(mueller.vorname, "Anna");
  EXPECT_TRUE(t.app.destroyed());
}

TEST_F(Closing, CancelAtTheSaveQuestionKeepsTheProgramOpen) {
  editFirst("Anna");
  t.ui.answer(Answer::Cancel, "Änderungen speichern?");
  t.app.close();
  t.app.localExec(0, true);
  EXPECT_FALSE(t.app.destroyed());
  EXPECT_TRUE(open(hFirst));
  EXPECT_TRUE(open(hSecond));
  EXPECT_EQ(first->mode(), 'E');
  EXPECT_EQ(first->getText(DemoPersonDialog::kVorname), "Anna");

  // Asked again, the clerk discards this time.
  t.ui.answer(Answer::No, "Änderungen speichern?");
  t.app.close();
  t.app.localExec(0, true);
  EXPECT_TRUE(t.app.destroyed());
  EXPECT_EQ(mueller.vorname, "");
}

TEST_F(Closing, DialogThatRefusesToSaveKeepsTheProgramOpen) {
  editFirst("Anna");
  first->userSetText(DemoPersonDialog::kName, "");  // the form's own rule: a name is needed
  t.ui.expectMessage("Namensangabe fehlt.");
  t.app.close();
  t.app.localExec(0, true);
  EXPECT_FALSE(t.app.destroyed());
  EXPECT_TRUE(open(hFirst));
  EXPECT_EQ(first->focusedId(), DemoPersonDialog::kName);
}

}  // namespace
}  // namespace zev::fw
