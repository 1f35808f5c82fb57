/*
 * Encrypts and decrypts song content with AES-256-CBC. Both directions meet in Run, which takes
 * key and IV from CachedKey and sends the data through an OpenSSL context; the content variants
 * first supply the password digest and the content salt. The digest, the last derived key and the
 * fetched cipher are kept between calls. Each is made on first use, so no call order is needed,
 * and PrepareContentKey only does that work early.
 */
#include "content/crypto/CryptoHelper.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "content/crypto/CryptoError.h"
#include "content/crypto/GlobalKey.h"
#include "content/crypto/GlobalKeyValues.h"
#include "engine/core/Log.h"

namespace Orbrook::Content {
namespace {

// Part of the file format: with another count the derived key changes and existing files no longer
// decrypt.
constexpr int kIterations = 1000;
constexpr size_t kKeySize = 256 / 8;
constexpr size_t kBlockSize = 128 / 8;

struct KeyMaterial {
  std::array<std::uint8_t, kKeySize + kBlockSize> bytes{};  // key, then IV
  [[nodiscard]] const std::uint8_t* Key() const { return bytes.data(); }
  [[nodiscard]] const std::uint8_t* Iv() const { return bytes.data() + kKeySize; }
};

std::string OpenSslError(const char* step) {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return step;
  std::array<char, 256> text{};
  ERR_error_string_n(code, text.data(), text.size());
  return engine::Concat(step, " (", text.data(), ")");
}

using Salt = CryptoHelper::Salt;

Salt ContentSalt() { return Salt(detail::kContentSalt, 8); }

KeyMaterial Derive(std::span<const std::uint8_t> password, Salt salt) {
  KeyMaterial material;
  // One derivation fills all 48 bytes: SHA-1 gives 20 per block, so three blocks are computed and
  // the last is cut to 8.
  if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(password.data()), static_cast<int>(password.size()),
                        salt.data(), static_cast<int>(salt.size()), kIterations, EVP_sha1(),
                        static_cast<int>(material.bytes.size()), material.bytes.data()) != 1) {
    throw CryptoError(OpenSslError("Key derivation failed"));
  }
  return material;
}

// Every song uses the same password and salt, so the last derivation is kept: deriving costs
// about as much as decrypting a whole song.
KeyMaterial CachedKey(std::span<const std::uint8_t> password, Salt salt) {
  struct Cache {
    std::mutex mutex;
    std::vector<std::uint8_t> password;
    std::array<std::uint8_t, 8> salt{};
    KeyMaterial material;
    bool valid = false;
    ~Cache() {
      OPENSSL_cleanse(material.bytes.data(), material.bytes.size());
      if (!password.empty()) OPENSSL_cleanse(password.data(), password.size());
    }
  };
  static Cache cache;
  // Held during the derivation too, so threads that ask for the same key together derive it once
  // and the rest read the result.
  std::lock_guard lock(cache.mutex);
  if (!cache.valid || !std::equal(password.begin(), password.end(), cache.password.begin(), cache.password.end()) ||
      !std::equal(salt.begin(), salt.end(), cache.salt.begin())) {
    // Derive may throw; nothing in the cache has changed by then, so the previous entry stays
    // usable.
    cache.material = Derive(password, salt);
    std::copy(salt.begin(), salt.end(), cache.salt.begin());
    // Wiped before assign, which may free the old buffer when it needs a larger one.
    if (!cache.password.empty()) OPENSSL_cleanse(cache.password.data(), cache.password.size());
    cache.password.assign(password.begin(), password.end());
    cache.valid = true;
  }
  return cache.material;
}

const EVP_CIPHER* Aes256Cbc() {
  // Fetched once: an implicit fetch on every init costs more than decrypting a small song.
  static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
      EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr), &EVP_CIPHER_free);
  // A failed fetch is remembered as null, so each later call throws here as well.
  if (!cipher) throw CryptoError(OpenSslError("AES-256-CBC is not available"));
  return cipher.get();
}

std::vector<std::uint8_t> Run(std::span<const std::uint8_t> input, std::span<const std::uint8_t> password, Salt salt,
                              bool encrypt) {
  // OpenSSL takes lengths as int, and the output may be one block longer than the input; both must
  // fit.
  if (input.size() > static_cast<size_t>(INT32_MAX) - kBlockSize) throw CryptoError("Content too large");
  KeyMaterial material = CachedKey(password, salt);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) throw CryptoError(OpenSslError("Cipher context failed"));
  const int ok = EVP_CipherInit_ex2(context.get(), Aes256Cbc(), material.Key(), material.Iv(), encrypt ? 1 : 0, nullptr);
  // The context has its own key state by now; wiping before the check covers the failure path too.
  OPENSSL_cleanse(material.bytes.data(), material.bytes.size());
  if (ok != 1) throw CryptoError(OpenSslError("Cipher set-up failed"));

  // Room for padding: 100 bytes encrypt to 112, and 96 also to 112, since a full block is added
  // when the input ends on one.
  std::vector<std::uint8_t> output(input.size() + kBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    throw CryptoError(OpenSslError(encrypt ? "Encryption failed" : "Decryption failed"));
  }
  int last = 0;
  // When decrypting, the last block is held back until here, where its padding is checked and
  // removed; a wrong key usually shows at this point.
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
    throw CryptoError(OpenSslError(encrypt ? "Encryption failed" : "Decryption failed: bad padding"));
  }
  output.resize(static_cast<size_t>(written + last));
  return output;
}

}  // namespace

std::vector<std::uint8_t> CryptoHelper::ContentPasswordBytes() {
  // Hashed once per process; the password itself is only kept in the compiled-in setting.
  static const std::vector<std::uint8_t> digest = [] {
    std::string password = GlobalKey::GetMidiKey();
    // Sized for the largest digest OpenSSL knows; SHA-256 writes 32 bytes and the rest is cut off
    // below. If the lambda throws, digest stays uninitialised and the next call tries again.
    std::vector<std::uint8_t> out(EVP_MAX_MD_SIZE);
    unsigned int size = 0;
    const int ok = EVP_Digest(password.data(), password.size(), out.data(), &size, EVP_sha256(), nullptr);
    OPENSSL_cleanse(password.data(), password.size());
    if (ok != 1) throw CryptoError(OpenSslError("SHA-256 failed"));
    out.resize(size);
    return out;
  }();
  return digest;
}

// A derivation that fails here caches nothing, so the first load derives again and raises the
// error itself.
void CryptoHelper::PrepareContentKey() noexcept {
  try {
    (void)CachedKey(ContentPasswordBytes(), ContentSalt());
    (void)Aes256Cbc();
  } catch (...) {
  }
}

std::vector<std::uint8_t> CryptoHelper::DeCryptContentFile(std::span<const std::uint8_t> bytesToBeDecrypted) {
  return AES_Decrypt(bytesToBeDecrypted, ContentPasswordBytes());
}

std::vector<std::uint8_t> CryptoHelper::AES_Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted,
                                                    std::span<const std::uint8_t> passwordBytes) {
  return AES_Decrypt(bytesToBeDecrypted, passwordBytes, ContentSalt());
}

std::vector<std::uint8_t> CryptoHelper::AES_Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted,
                                                    std::span<const std::uint8_t> passwordBytes, Salt salt) {
  // Padding adds at least one byte, so even empty content encrypts to 16 bytes: 112 passes, 0 and
  // 100 do not.
  if (bytesToBeDecrypted.empty() || bytesToBeDecrypted.size() % kBlockSize != 0) {
    throw CryptoError("Decryption failed: the content is empty or not whole 16-byte blocks");
  }
  return Run(bytesToBeDecrypted, passwordBytes, salt, false);
}

std::vector<std::uint8_t> CryptoHelper::AES_Encrypt(std::span<const std::uint8_t> plain,
                                                    std::span<const std::uint8_t> passwordBytes) {
  return Run(plain, passwordBytes, ContentSalt(), true);
}

std::vector<std::uint8_t> CryptoHelper::AES_Encrypt(std::span<const std::uint8_t> plain,
                                                    std::span<const std::uint8_t> passwordBytes, Salt salt) {
  return Run(plain, passwordBytes, salt, true);
}

std::optional<std::vector<std::uint8_t>> CryptoHelper::EnCryptContentFile(std::span<const std::uint8_t> plain,
                                                                          std::string* error) noexcept {
  try {
    return AES_Encrypt(plain, ContentPasswordBytes());
  } catch (const std::exception& failure) {
    // The error text is optional, and success leaves it untouched.
    if (error) *error = failure.what();
  } catch (...) {
    if (error) *error = "Encryption failed";
  }
  return std::nullopt;
}

}  // namespace Orbrook::Content
