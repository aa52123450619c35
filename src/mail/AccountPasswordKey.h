// The key that protects the mail accounts' passwords (ADREMAIL.USERPW).
//
// Each installation has its own random key in the file ZEVMAIL.KEY beside
// the data set (in the data directory). It is made on first use with the
// rights 0640 and the group of the data directory, so only the clerks'
// group can read it; the program's code alone, or a copy of the tables
// without the key file, cannot recover a password. Passwords are enciphered
// with AES-256-GCM (OpenSSL): a fresh random nonce per password, the length
// hidden by padding, and any change of the stored text is detected.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/Platform.h"

namespace zev::mail {

class AccountPasswordKey {
 public:
  static constexpr const char* kFileName = "ZEVMAIL.KEY";
  static constexpr size_t kMaxPasswordBytes = 47;
  static constexpr unsigned kFileMode = 0640;

  // The key file of a data directory.
  static std::filesystem::path pathIn(const std::filesystem::path& dataDir);

  // The installation's key; made when there is none yet (several
  // workstations starting at once agree on one key).
  static Result<AccountPasswordKey> openOrCreate(Platform& platform, const std::filesystem::path& dataDir);
  // The installation's key; NotFound when none has been made.
  static Result<AccountPasswordKey> open(Platform& platform, const std::filesystem::path& dataDir);

  AccountPasswordKey(const AccountPasswordKey&) = default;
  AccountPasswordKey& operator=(const AccountPasswordKey&) = default;
  ~AccountPasswordKey();

  // The text to store for a password (at most 120 characters; "" for an
  // empty password). A longer password than kMaxPasswordBytes is refused.
  Result<std::string> encrypt(std::string_view password) const;
  // The password of a stored text; a text that was not made with this key
  // (another installation, changed, or stored by an older program) gives a
  // German message asking to enter the password again.
  Result<std::string> decrypt(std::string_view stored) const;

  // Whether a stored text is in this program's enciphered form.
  static bool isEncrypted(std::string_view stored);

 private:
  AccountPasswordKey() = default;
  static Result<AccountPasswordKey> read(Platform& platform, const std::filesystem::path& file);
  static Status create(Platform& platform, const std::filesystem::path& dataDir, const std::filesystem::path& file);

  std::array<unsigned char, 32> key_{};
  std::filesystem::path file_;
};

}  // namespace zev::mail
