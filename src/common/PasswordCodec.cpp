#include "common/PasswordCodec.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>
#include <vector>

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::common {
namespace {

constexpr std::string_view kPrefix = "$pbkdf2-sha256$";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

std::string base64(const unsigned char* data, size_t n) {
  std::string out(4 * ((n + 2) / 3) + 1, '\0');
  int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(n));
  out.resize(len);
  return out;
}

bool unbase64(std::string_view text, std::vector<unsigned char>& out, size_t expected) {
  if (text.empty() || text.size() % 4 != 0 || text.size() > 256) return false;
  std::vector<unsigned char> buf(3 * text.size() / 4 + 1);
  int len = EVP_DecodeBlock(buf.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
  if (len < 0) return false;
  size_t pad = 0;
  if (text.back() == '=') ++pad;
  if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
  size_t n = static_cast<size_t>(len) - pad;
  if (n != expected) return false;
  out.assign(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n));
  return true;
}

bool derive(std::string_view password, const unsigned char* salt, size_t saltLen, int iterations,
            unsigned char* out) {
  return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, static_cast<int>(saltLen),
                           iterations, EVP_sha256(), static_cast<int>(kHashBytes), out) == 1;
}

// The parts of a stored hash; false when it is not one.
bool parse(std::string_view stored, int& iterations, std::vector<unsigned char>& salt,
           std::vector<unsigned char>& hash) {
  stored = trim(stored);
  if (stored.substr(0, kPrefix.size()) != kPrefix) return false;
  std::string_view rest = stored.substr(kPrefix.size());
  size_t a = rest.find('$');
  if (a == std::string_view::npos || a == 0 || a > 8) return false;
  int64_t n = 0;
  for (char c : rest.substr(0, a)) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < kMinIterations || n > kMaxIterations) return false;
  std::string_view tail = rest.substr(a + 1);
  size_t b = tail.find('$');
  if (b == std::string_view::npos) return false;
  if (!unbase64(tail.substr(0, b), salt, kSaltBytes)) return false;
  if (!unbase64(tail.substr(b + 1), hash, kHashBytes)) return false;
  iterations = static_cast<int>(n);
  return true;
}

}  // namespace

std::string PasswordCodec::hash(std::string_view password) const {
  std::string_view p = trim(password);
  unsigned char salt[kSaltBytes];
  unsigned char hash[kHashBytes];
  if (RAND_bytes(salt, sizeof salt) != 1) return {};
  if (!derive(p, salt, sizeof salt, iterations_, hash)) return {};
  return std::string(kPrefix) + std::to_string(iterations_) + "$" + base64(salt, sizeof salt) + "$" +
         base64(hash, sizeof hash);
}

bool PasswordCodec::isHash(std::string_view stored) {
  int iterations = 0;
  std::vector<unsigned char> salt, hash;
  return parse(stored, iterations, salt, hash);
}

bool PasswordCodec::verifyHash(std::string_view stored, std::string_view password) {
  int iterations = 0;
  std::vector<unsigned char> salt, hash;
  if (!parse(stored, iterations, salt, hash)) return false;
  unsigned char got[kHashBytes];
  if (!derive(trim(password), salt.data(), salt.size(), iterations, got)) return false;
  return CRYPTO_memcmp(got, hash.data(), kHashBytes) == 0;
}

std::string PasswordCodec::checkNumber(std::string_view password) {
  std::string bytes = utf8ToCodePage(trim(password), CodePage::Cp1252);
  if (bytes.empty()) return {};
  int64_t sum = 0;
  for (char c : bytes) sum += static_cast<unsigned char>(c);
  int64_t x = sum * 1944;
  int64_t rounded = (2 * x + 62) / 124;  // x / 62, half up
  return padLeft(std::to_string(rounded), kMaxLength);
}

std::string PasswordCodec::store(int mode, std::string_view password) const {
  if (trim(password).empty()) return {};
  return mode == 0 ? hash(password) : checkNumber(password);
}

bool PasswordCodec::matches(int mode, std::string_view stored, std::string_view typed) const {
  std::string_view s = trim(stored);
  if (s.empty()) return true;
  if (mode == 0) return verifyHash(s, typed);
  return trim(checkNumber(typed)) == s;
}

}  // namespace zev::common
