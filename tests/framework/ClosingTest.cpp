// Closing the program while dialogs are open: every record dialog is
// finished in turn (the one with unsaved changes asks), then the main window
// closes; a forced close discards without questions.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/QD_EDITDLG.h"
#include "support/DemoPersonDialog.h"

namespace zev::fw {
namespace {

using test::Person;
using test::PERSON_DEMO;
using test::TestApp;

class Closing : public ::testing::Test {
 protected:
  Closing() {
    mueller.name = "Müller";
    schulz.name = "Schulz";
    first = t.app.Open<PERSON_DEMO>(mueller);
    second = t.app.Open<PERSON_DEMO>(schulz);
    hFirst = first->hwnd();
    hSecond = second->hwnd();
  }
  // The clerk changes the first member's first name and leaves it unsaved.
  void editFirst(const std::string& vorname) {
    t.app.PostMessage(hFirst, WM_DLGACTION, USR_EDIT);
    t.app.LocalExec(0, true);
    first->UserSetText(PERSON_DEMO::kVorname, vorname);
  }
  bool open(HWND h) { return t.app.ISOBJWINDOW(h); }

  TestApp t;
  Person mueller, schulz;
  PERSON_DEMO* first = nullptr;
  PERSON_DEMO* second = nullptr;
  HWND hFirst = kNoWindow, hSecond = kNoWindow;
};

TEST_F(Closing, EachDialogIsFinishedInTurnBeforeTheMainWindowCloses) {
  editFirst("Anna");
  EXPECT_EQ(t.app.IsAnyDlgInEditModus(), hFirst);
  t.ui.answer(Answer::Yes, "Änderungen speichern?");  // only the dialog with changes asks
  t.app.Close();
  t.app.LocalExec(0, true);
  EXPECT_EQ(mueller.vorname, "Anna");
  EXPECT_FALSE(open(hFirst));
  EXPECT_FALSE(open(hSecond));
  EXPECT_TRUE(t.app.Destroyed());
  EXPECT_EQ(t.ui.messageTexts().size(), 1u);
}

TEST_F(Closing, ForcedCloseDiscardsEveryEditWithoutQuestions) {
  editFirst("Anna");
  t.app.PostMessage(hSecond, WM_DLGACTION, USR_EDIT);
  t.app.LocalExec(0, true);
  second->UserSetText(PERSON_DEMO::kVorname, "Bernd");
  t.app.Close(kCloseDiscard);
  t.app.LocalExec(0, true);
  EXPECT_TRUE(t.ui.events().empty());
  EXPECT_EQ(mueller.vorname, "");
  EXPECT_EQ(schulz.vorname, "");
  EXPECT_TRUE(t.app.Destroyed());
}

TEST_F(Closing, SilentCloseSavesEveryEditWithoutQuestions) {
  editFirst("Anna");
  t.app.Close(kCloseSaveSilently);
  t.app.LocalExec(0, true);
  EXPECT_TRUE(t.ui.events().empty());
  EXPECT_EQ(mueller.vorname, "Anna");
  EXPECT_TRUE(t.app.Destroyed());
}

TEST_F(Closing, CancelAtTheSaveQuestionKeepsTheProgramOpen) {
  editFirst("Anna");
  t.ui.answer(Answer::Cancel, "Änderungen speichern?");
  t.app.Close();
  t.app.LocalExec(0, true);
  EXPECT_FALSE(t.app.Destroyed());
  EXPECT_TRUE(open(hFirst));
  EXPECT_TRUE(open(hSecond));
  EXPECT_EQ(first->cModus(), 'E');
  EXPECT_EQ(first->GetText(PERSON_DEMO::kVorname), "Anna");

  // Asked again, the clerk discards this time.
  t.ui.answer(Answer::No, "Änderungen speichern?");
  t.app.Close();
  t.app.LocalExec(0, true);
  EXPECT_TRUE(t.app.Destroyed());
  EXPECT_EQ(mueller.vorname, "");
}

TEST_F(Closing, DialogThatRefusesToSaveKeepsTheProgramOpen) {
  editFirst("Anna");
  first->UserSetText(PERSON_DEMO::kName, "");  // the form's own rule: a name is needed
  t.ui.expectMessage("Namensangabe fehlt.");
  t.app.Close();
  t.app.LocalExec(0, true);
  EXPECT_FALSE(t.app.Destroyed());
  EXPECT_TRUE(open(hFirst));
  EXPECT_EQ(first->FocusedId(), PERSON_DEMO::kName);
}

}  // namespace
}  // namespace zev::fw
