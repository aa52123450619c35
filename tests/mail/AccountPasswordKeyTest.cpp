// The account passwords are stored enciphered with the installation's own
// key: readable with that key file, useless without it.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>

#include "base/FileIo.h"
#include "mail/AccountPasswordKey.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev::mail {
namespace {

TEST(AccountPasswordKey, APasswordComesBackOnlyWithTheInstallationsKey) {
  zev::test::TestPlatform platform;
  zev::test::TempDir office, otherOffice;
  auto key = AccountPasswordKey::openOrCreate(platform, office.path());
  ASSERT_TRUE(key) << key.status().message();

  const std::string password = "Frühling-2026!";
  auto stored = key->encrypt(password);
  ASSERT_TRUE(stored);
  EXPECT_LE(stored->size(), 120u);  // ADREMAIL.USERPW is C 120
  EXPECT_EQ(stored->find("Frühling"), std::string::npos);
  EXPECT_TRUE(AccountPasswordKey::isEncrypted(*stored));
  // A fresh nonce each time: the same password is stored differently.
  EXPECT_NE(*key->encrypt(password), *stored);
  // The length is not given away.
  EXPECT_EQ(key->encrypt("a")->size(), stored->size());

  // The next start reads the same key.
  auto again = AccountPasswordKey::open(platform, office.path());
  ASSERT_TRUE(again);
  auto back = again->decrypt(*stored + "   ");  // as read from the C field
  ASSERT_TRUE(back) << back.status().message();
  EXPECT_EQ(*back, password);
  EXPECT_EQ(*again->decrypt(""), "");

  // Another installation, or this one after its key file was lost, cannot
  // read it: the program itself knows no key.
  const std::string refused = "lässt sich mit dem Schlüssel";
  auto other = AccountPasswordKey::openOrCreate(platform, otherOffice.path());
  ASSERT_TRUE(other);
  auto foreign = other->decrypt(*stored);
  ASSERT_FALSE(foreign);
  EXPECT_NE(foreign.status().message().find(refused), std::string::npos) << foreign.status().message();
  EXPECT_NE(foreign.status().message().find("Bitte das Passwort im Absenderkonto neu eingeben."), std::string::npos);

  std::filesystem::remove(AccountPasswordKey::pathIn(office.path()));
  auto lost = AccountPasswordKey::open(platform, office.path());
  ASSERT_FALSE(lost);
  EXPECT_EQ(lost.status().code(), StatusCode::NotFound);
  EXPECT_NE(lost.status().message().find("ZEVMAIL.KEY) fehlt"), std::string::npos) << lost.status().message();
}

TEST(AccountPasswordKey, ChangedOrForeignStoredTextsAreRefused) {
  zev::test::TestPlatform platform;
  zev::test::TempDir office;
  auto key = AccountPasswordKey::openOrCreate(platform, office.path());
  ASSERT_TRUE(key);
  std::string stored = *key->encrypt("geheim");
  std::string flipped = stored;
  flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
  for (const std::string& text : {flipped, stored.substr(0, 60), std::string("geheim"), std::string("$zevmail1$!!!")}) {
    auto r = key->decrypt(text);
    EXPECT_FALSE(r) << text;
  }
  auto tooLong = key->encrypt(std::string(48, 'x'));
  ASSERT_FALSE(tooLong);
  EXPECT_EQ(tooLong.status().message(), "Das Passwort ist zu lang (höchstens 47 Zeichen).");
  EXPECT_TRUE(key->decrypt(*key->encrypt(std::string(47, 'x'))));

  // A damaged key file is reported, not replaced (that would lose every password).
  std::ofstream(AccountPasswordKey::pathIn(office.path()), std::ios::trunc) << "kaputt\n";
  auto damaged = AccountPasswordKey::openOrCreate(platform, office.path());
  ASSERT_FALSE(damaged);
  EXPECT_NE(damaged.status().message().find("ist beschädigt"), std::string::npos);
}

TEST(AccountPasswordKey, TheKeyFileIsReadableOnlyByTheClerksGroup) {
  zev::test::TestPlatform platform;
  zev::test::TempDir office;
  // The data directory belongs to the clerks' group (where the test may
  // give it another group than the user's own).
  gid_t clerks = getegid();
  if (geteuid() == 0) {
    if (struct group* g = getgrnam("users")) clerks = g->gr_gid;
    ASSERT_EQ(::chown(office.path().c_str(), static_cast<uid_t>(-1), clerks), 0);
  }
  ::umask(022);
  ASSERT_TRUE(AccountPasswordKey::openOrCreate(platform, office.path()));
  struct stat st;
  ASSERT_EQ(::stat(AccountPasswordKey::pathIn(office.path()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(st.st_gid, clerks);
  // No half-made file stays behind.
  for (const auto& e : std::filesystem::directory_iterator(office.path()))
    EXPECT_FALSE(e.path().string().ends_with(".neu")) << e.path();
}

TEST(AccountPasswordKey, WorkstationsStartingTogetherAgreeOnOneKey) {
  zev::test::TestPlatform platform;
  zev::test::TempDir office;
  std::vector<std::string> stored(4);
  std::vector<std::thread> workstations;
  for (size_t i = 0; i < stored.size(); ++i) {
    workstations.emplace_back([&, i] {
      auto key = AccountPasswordKey::openOrCreate(platform, office.path());
      if (key) stored[i] = key->encrypt("Passwort " + std::to_string(i)).valueOr("");
    });
  }
  for (auto& w : workstations) w.join();
  auto key = AccountPasswordKey::open(platform, office.path());
  ASSERT_TRUE(key);
  for (size_t i = 0; i < stored.size(); ++i) {
    auto back = key->decrypt(stored[i]);
    ASSERT_TRUE(back) << i;
    EXPECT_EQ(*back, "Passwort " + std::to_string(i));
  }
}

}  // namespace
}  // namespace zev::mail
