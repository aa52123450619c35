// How the three passwords of an association (ZEVSTAM2 CW1-CW3) are stored
// and checked. Storage mode ([System] Codieren of the data directory):
//   0       a salted PBKDF2-HMAC-SHA256 hash in text form,
//             "$pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64), so that
//             nobody who can read the table learns the password;
//   other   the check number: the character codes of the trimmed password
//           (Windows code page) added up, times 1944, divided by 62,
//           rounded, padded on the left with blanks to 15 characters.
// An empty stored value means that no password is set: every entry matches.
// Passwords count as trimmed in both modes.
#pragma once

#include <string>
#include <string_view>

namespace zev::common {

class PasswordCodec {
 public:
  static constexpr int kDefaultIterations = 600000;
  static constexpr int kMaxLength = 15;  // characters a password field takes

  // Iterations for new hashes; checking uses the count stored in the hash.
  explicit PasswordCodec(int iterationsForNewHashes = kDefaultIterations) : iterations_(iterationsForNewHashes) {}

  // The value to store for a password ("" for an empty password).
  std::string store(int mode, std::string_view password) const;
  // Whether the typed text matches the stored value. An empty stored value
  // matches everything; a mode-0 value that is no hash of this program
  // matches nothing (it cannot be checked).
  bool matches(int mode, std::string_view stored, std::string_view typed) const;

  std::string hash(std::string_view password) const;
  static bool verifyHash(std::string_view stored, std::string_view password);
  static bool isHash(std::string_view stored);
  // The check number, padded on the left to 15 ("" for an empty password).
  static std::string checkNumber(std::string_view password);

 private:
  int iterations_;
};

}  // namespace zev::common
