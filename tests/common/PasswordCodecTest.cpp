// How the association's passwords are stored and checked.
#include <gtest/gtest.h>

#include "common/PasswordCodec.h"

namespace zev::common {
namespace {

// Few iterations keep the tests quick; checking reads the count from the hash.
const PasswordCodec codec(2000);

TEST(PasswordCodec, StoredHashesAreSaltedAndCheckable) {
  std::string a = codec.store(0, "Geheim1");
  std::string b = codec.store(0, "Geheim1");
  EXPECT_NE(a, b) << "every hash has its own salt";
  EXPECT_TRUE(PasswordCodec::isHash(a));
  EXPECT_LE(a.size(), 120u) << "fits the password fields";
  EXPECT_EQ(a.find("Geheim1"), std::string::npos);
  EXPECT_TRUE(codec.matches(0, a, "Geheim1"));
  EXPECT_TRUE(codec.matches(0, a, "  Geheim1 ")) << "passwords count as trimmed";
  EXPECT_FALSE(codec.matches(0, a, "geheim1"));
  EXPECT_FALSE(codec.matches(0, a, ""));
}

TEST(PasswordCodec, AnEmptyStoredPasswordAcceptsEveryEntry) {
  for (int mode : {0, 1, 2}) {
    EXPECT_TRUE(codec.matches(mode, "", "irgendwas")) << mode;
    EXPECT_TRUE(codec.matches(mode, "               ", "")) << mode;
    EXPECT_EQ(codec.store(mode, "   "), "") << mode;
  }
}

TEST(PasswordCodec, ForeignOrDamagedHashesMatchNothing) {
  std::string good = codec.store(0, "abc");
  std::string damaged = good;
  damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
  for (const std::string& stored : {std::string("k\x01\x02xyz"), damaged, std::string("$pbkdf2-sha256$5$AAAA$BBBB"),
                                    std::string("$pbkdf2-sha256$99999999999$x$y")}) {
    EXPECT_FALSE(codec.matches(0, stored, "abc")) << stored;
    EXPECT_FALSE(codec.matches(0, stored, "")) << stored;
  }
}

TEST(PasswordCodec, CheckNumberMode) {
  // "abc": 97 + 98 + 99 = 294; 294 * 1944 / 62 = 9218.32 -> 9218.
  EXPECT_EQ(PasswordCodec::checkNumber("abc"), "           9218");
  EXPECT_EQ(PasswordCodec::checkNumber(" abc "), "           9218");
  EXPECT_EQ(PasswordCodec::checkNumber(""), "");
  // Half up: sum 1 -> 31.35...; sum 31 -> 972 exactly.
  EXPECT_EQ(PasswordCodec::checkNumber("\x1f"), "            972");
  std::string stored = codec.store(1, "abc");
  EXPECT_EQ(stored, "           9218");
  EXPECT_TRUE(codec.matches(1, stored, "abc"));
  EXPECT_TRUE(codec.matches(1, "9218", "abc")) << "stored values count as trimmed";
  // Two passwords with the same code sum are interchangeable in this mode.
  EXPECT_TRUE(codec.matches(1, stored, "bac"));
  EXPECT_TRUE(codec.matches(1, stored, "acb"));
  EXPECT_FALSE(codec.matches(1, stored, "abd"));
  EXPECT_FALSE(codec.matches(1, stored, ""));
  // Umlauts count with their code in the Windows code page (ä = 228).
  EXPECT_EQ(PasswordCodec::checkNumber("\xC3\xA4"), "           7149");
}

}  // namespace
}  // namespace zev::common
