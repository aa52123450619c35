#include "mail/AccountPasswordKey.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

#include "base/FileIo.h"
#include "base/LockFile.h"
#include "base/StringUtil.h"
#include "mail/MimeEncoding.h"

namespace zev::mail {

namespace {

constexpr std::string_view kFileHeader = "ZevWin Kontoschluessel 1";
constexpr std::string_view kPrefix = "$zevmail1$";
constexpr std::string_view kAad = "ZevWin ADREMAIL.USERPW";
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
constexpr size_t kPlainBytes = 1 + AccountPasswordKey::kMaxPasswordBytes;  // length byte and padded password

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Status unreadable(const std::filesystem::path& file) {
  return Status::invalid("Das gespeicherte Passwort des Absenderkontos lässt sich mit dem Schlüssel " + file.string() +
                         " nicht entschlüsseln. Bitte das Passwort im Absenderkonto neu eingeben.");
}

}  // namespace

std::filesystem::path AccountPasswordKey::pathIn(const std::filesystem::path& dataDir) { return dataDir / kFileName; }

AccountPasswordKey::~AccountPasswordKey() { OPENSSL_cleanse(key_.data(), key_.size()); }

Result<AccountPasswordKey> AccountPasswordKey::read(Platform& platform, const std::filesystem::path& file) {
  auto bytes = readFileBytes(platform, file, 4096);
  if (!bytes) {
    if (bytes.status().code() == StatusCode::NotFound) {
      return Status::notFound("Der Schlüssel für die Passwörter der Absenderkonten (" + file.string() +
                              ") fehlt. Bitte die Passwörter der Absenderkonten neu eingeben.");
    }
    return Status::ioError("Der Schlüssel für die Passwörter der Absenderkonten (" + file.string() +
                           ") kann nicht gelesen werden; nur die Gruppe der Sachbearbeiter darf ihn lesen. " +
                           bytes.status().message());
  }
  std::vector<std::string> lines = split(*bytes, '\n');
  std::optional<std::string> key;
  if (lines.size() >= 2 && trim(lines[0]) == kFileHeader) key = base64Decode(trim(lines[1]));
  OPENSSL_cleanse(bytes->data(), bytes->size());
  if (!key || key->size() != 32) {
    if (key) OPENSSL_cleanse(key->data(), key->size());
    return Status::corrupt("Die Schlüsseldatei " + file.string() + " ist beschädigt.");
  }
  AccountPasswordKey k;
  std::copy(key->begin(), key->end(), k.key_.begin());
  OPENSSL_cleanse(key->data(), key->size());
  k.file_ = file;
  return k;
}

Status AccountPasswordKey::create(Platform& platform, const std::filesystem::path& dataDir,
                                  const std::filesystem::path& file) {
  std::array<unsigned char, 32> key;
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
    return Status::ioError("Für den Schlüssel der Absenderkonten gibt es keine Zufallszahlen.");
  std::string text = std::string(kFileHeader) + "\n" +
                     base64Encode(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())) + "\n";
  OPENSSL_cleanse(key.data(), key.size());

  // The rights are set while the file is still empty, then the key is
  // written, and only the finished file gets its name.
  std::filesystem::path temp = file;
  temp += ".neu";
  if (platform.exists(temp)) ZEV_RETURN_IF_ERROR(platform.remove(temp));
  Status st = [&]() -> Status {
    auto f = platform.open(temp, OpenMode::CreateNew);
    ZEV_RETURN_IF_ERROR(f);
    ZEV_RETURN_IF_ERROR(platform.setPermissions(temp, kFileMode, dataDir));
    ZEV_RETURN_IF_ERROR((*f)->write(0, text.data(), text.size()));
    ZEV_RETURN_IF_ERROR((*f)->sync());
    return Status::ok();
  }();
  OPENSSL_cleanse(text.data(), text.size());
  if (st) st = platform.rename(temp, file);
  if (!st) {
    (void)platform.remove(temp);
    return st.withContext("Der Schlüssel für die Passwörter der Absenderkonten kann nicht angelegt werden");
  }
  return platform.syncDirectory(dataDir);
}

Result<AccountPasswordKey> AccountPasswordKey::open(Platform& platform, const std::filesystem::path& dataDir) {
  return read(platform, pathIn(dataDir));
}

Result<AccountPasswordKey> AccountPasswordKey::openOrCreate(Platform& platform, const std::filesystem::path& dataDir) {
  std::filesystem::path file = pathIn(dataDir);
  if (platform.exists(file)) return read(platform, file);
  // One workstation makes the key; the others wait and read it.
  auto lock = LockFile::acquire(platform, file, 10000);
  ZEV_RETURN_IF_ERROR(lock);
  if (!platform.exists(file)) ZEV_RETURN_IF_ERROR(create(platform, dataDir, file));
  return read(platform, file);
}

bool AccountPasswordKey::isEncrypted(std::string_view stored) { return trim(stored).starts_with(kPrefix); }

Result<std::string> AccountPasswordKey::encrypt(std::string_view password) const {
  if (password.empty()) return std::string();
  if (password.size() > kMaxPasswordBytes)
    return Status::invalid("Das Passwort ist zu lang (höchstens " + std::to_string(kMaxPasswordBytes) + " Zeichen).");

  std::array<unsigned char, kPlainBytes> plain{};
  plain[0] = static_cast<unsigned char>(password.size());
  std::copy(password.begin(), password.end(), plain.begin() + 1);
  std::string sealed(kNonceBytes + kPlainBytes + kTagBytes, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());

  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0;
  bool ok = ctx && RAND_bytes(out, kNonceBytes) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), out) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad.data()),
                              static_cast<int>(kAad.size())) == 1 &&
            EVP_EncryptUpdate(ctx.get(), out + kNonceBytes, &len, plain.data(), static_cast<int>(plain.size())) == 1 &&
            EVP_EncryptFinal_ex(ctx.get(), out + kNonceBytes + len, &len) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + kNonceBytes + kPlainBytes) == 1;
  OPENSSL_cleanse(plain.data(), plain.size());
  if (!ok) return Status::ioError("Das Passwort kann nicht verschlüsselt werden.");
  return std::string(kPrefix) + base64Encode(sealed);
}

Result<std::string> AccountPasswordKey::decrypt(std::string_view stored) const {
  std::string_view s = trim(stored);
  if (s.empty()) return std::string();
  if (!s.starts_with(kPrefix)) return unreadable(file_);
  std::optional<std::string> sealed = base64Decode(s.substr(kPrefix.size()));
  if (!sealed || sealed->size() != kNonceBytes + kPlainBytes + kTagBytes) return unreadable(file_);
  auto* in = reinterpret_cast<unsigned char*>(sealed->data());

  std::array<unsigned char, kPlainBytes> plain{};
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int len = 0;
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), in) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(kAad.data()),
                              static_cast<int>(kAad.size())) == 1 &&
            EVP_DecryptUpdate(ctx.get(), plain.data(), &len, in + kNonceBytes, static_cast<int>(kPlainBytes)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, in + kNonceBytes + kPlainBytes) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &len) == 1 && plain[0] <= kMaxPasswordBytes;
  std::string password = ok ? std::string(reinterpret_cast<const char*>(plain.data()) + 1, plain[0]) : std::string();
  OPENSSL_cleanse(plain.data(), plain.size());
  if (!ok) return unreadable(file_);
  return password;
}

}  // namespace zev::mail
