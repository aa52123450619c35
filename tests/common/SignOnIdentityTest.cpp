// Who the program works as when ZEV_USER asks for another user.
#include <gtest/gtest.h>

#include <deque>

#include "common/PasswordCodec.h"
#include "common/SignOnIdentity.h"

namespace zev::common {
namespace {

TEST(SignOnIdentity, AnotherUserOnlyOnDemoDataOrWithThatUsersOwnPassword) {
  const std::string hash = PasswordCodec(1000).hash("Geheim1");
  struct Case {
    const char* what;
    std::string requested;
    bool demo;
    std::optional<std::string> stored;
    std::deque<std::optional<std::string>> typed;  // answers to the password question
    std::string expectUser;
    int expectQuestions;
    bool expectNotice;
    const char* expectLog;  // part of the log line ("" none)
  };
  const std::vector<Case> cases = {
      {"no request", "", false, hash, {}, "mueller", 0, false, ""},
      {"the login name itself", " MUELLER ", false, std::nullopt, {}, "mueller", 0, false, ""},
      {"demo data", "ADMIN", true, std::nullopt, {}, "ADMIN", 0, false, "Demodaten"},
      {"unknown user", "CHEF", false, std::nullopt, {}, "mueller", 0, true, "unbekannter Benutzer"},
      {"user without own password", "ADMIN", false, "", {}, "mueller", 0, true, "kein eigenes Passwort"},
      {"right password", "ADMIN", false, hash, {"Geheim1"}, "ADMIN", 1, false, "mit dessen Passwort"},
      {"right at the third try, trimmed", "ADMIN", false, hash, {"a", "b", " Geheim1 "}, "ADMIN", 3, false,
       "mit dessen Passwort"},
      {"three wrong", "ADMIN", false, hash, {"a", "b", "geheim1"}, "mueller", 3, true, "falsches Passwort"},
      {"cancelled", "ADMIN", false, hash, {"a", std::nullopt}, "mueller", 2, true, "abgebrochen"},
      {"a stored value that is no hash", "ADMIN", false, "Geheim1", {"Geheim1", "Geheim1", "Geheim1"}, "mueller",
       3, true, "falsches Passwort"},
  };
  for (const auto& c : cases) {
    SignOnRequest r{"mueller", c.requested, c.demo, c.stored};
    auto answers = c.typed;
    int questions = 0;
    SignOnResult got = SignOnIdentity::decide(r, [&](const std::string& prompt) -> std::optional<std::string> {
      ++questions;
      EXPECT_NE(prompt.find(">ADMIN<"), std::string::npos) << c.what;
      if (answers.empty()) return std::nullopt;
      auto a = answers.front();
      answers.pop_front();
      return a;
    });
    EXPECT_EQ(got.user, c.expectUser) << c.what;
    EXPECT_EQ(questions, c.expectQuestions) << c.what;
    EXPECT_EQ(!got.notice.empty(), c.expectNotice) << c.what << ": " << got.notice;
    if (*c.expectLog) {
      EXPECT_NE(got.logLine.find(c.expectLog), std::string::npos) << c.what << ": " << got.logLine;
    } else {
      EXPECT_TRUE(got.logLine.empty()) << c.what << ": " << got.logLine;
    }
    if (c.expectNotice) {
      EXPECT_NE(got.notice.find(">mueller<"), std::string::npos) << got.notice;
    }
  }
}

}  // namespace
}  // namespace zev::common
