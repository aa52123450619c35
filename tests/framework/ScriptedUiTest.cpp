// The scripted person fails a test that meets a message nobody expected, or
// that prepared an answer nobody asked for.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/ScriptedUi.h"

namespace zev::test {
namespace {

TEST(ScriptedUi, UnexpectedMessageFailsAndIsLeftAlone) {
  fw::Answer answer = fw::Answer::Yes;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUi ui;
        answer = ui.messageBox({"Frage", "Datensatz löschen?", fw::Buttons::YesNo, MessageIcon::Question, 0});
      },
      "Unerwartete Meldung: [Frage] Datensatz löschen?");
  EXPECT_EQ(answer, fw::Answer::No);
}

TEST(ScriptedUi, AnswerNobodyAskedForFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUi ui;
        ui.answer(fw::Answer::Yes, "Speichern");
      },
      "Vorbereitete Antwort wurde nicht gebraucht");
}

TEST(ScriptedUi, MessageWithOtherTextThanPreparedFails) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedUi ui;
        ui.answer(fw::Answer::Yes, "Speichern");
        ui.question("Hinweis", "Trotzdem fortfahren?");
      },
      "enthält nicht \"Speichern\"");
}

TEST(ScriptedUi, RecordsEverythingAndAnswersInOrder) {
  ScriptedUi ui;
  ui.answer(fw::Answer::No).answerInput("geheim").answerFile(std::filesystem::path("/tmp/auszug.sta"));
  ui.cancelProgressAfter(2);
  EXPECT_FALSE(ui.question("Frage", "Buchen?"));
  EXPECT_EQ(ui.inputText("Kennwort", "Kennwort eingeben", "", true), "geheim");
  EXPECT_EQ(ui.chooseOpenFile({"Kontoauszug", "/tmp", "", {}}), std::filesystem::path("/tmp/auszug.sta"));
  ui.notice("Datensatz gesperrt");
  auto progress = ui.beginProgress("Lastschriften");
  EXPECT_FALSE(progress->cancelled());
  EXPECT_FALSE(progress->cancelled());
  EXPECT_TRUE(progress->cancelled());
  {
    fw::WaitCursor wait(ui);
    EXPECT_EQ(ui.waitCursorDepth(), 1);
  }
  EXPECT_EQ(ui.waitCursorDepth(), 0);
  EXPECT_EQ(ui.notices(), std::vector<std::string>{"Datensatz gesperrt"});
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"Buchen?"});
}

}  // namespace
}  // namespace zev::test
