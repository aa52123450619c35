// The clerk code the program derives from the login name.
#include <gtest/gtest.h>

#include "common/ClerkCode.h"

namespace zev::common {
namespace {

struct CodeCase {
  const char* user;
  const char* verein;
  const char* code;
};

TEST(ClerkCode, FromTheLoginName) {
  const CodeCase cases[] = {
      {"mueller", "01", "mu"},
      {"a.b", "01", "ab"},        // the dot is skipped once
      {"x_", "48", "x__"},        // three positions: the underscore is repeated
      {"x_", "12", "x_"},         // three positions read, two kept
      {"a", "01", "99"},          // too short for the code
      {"a-b", "01", "99"},        // a hyphen in the code positions
      {"an-na", "01", "an"},      // a hyphen behind the code positions does not matter
      {"", "01", "99"},
      {"a..b", "01", "99"},       // only one dot is skipped
      {"Jo3", "48", "Jo3"},
      {"J\xC3\xB6rg", "01", "99"},  // an umlaut is no letter of the code
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClerkCode::fromUserName(c.user, c.verein), c.code) << c.user << " / " << c.verein;
}

TEST(ClerkCode, UserNameEndsAtTheFirstControlCharacter) {
  EXPECT_EQ(ClerkCode::userName(std::string("anna\0rest", 9)), "anna");
  EXPECT_EQ(ClerkCode::userName("bernd\tx"), "bernd");
  EXPECT_EQ(ClerkCode::userName(std::string(40, 'k')), std::string(32, 'k'));
}

}  // namespace
}  // namespace zev::common
