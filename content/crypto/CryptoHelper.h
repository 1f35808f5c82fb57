#pragma once
// Encryption of song content files: the whole file is the AES-256-CBC ciphertext (PKCS7
// padding) of the MIDI file, with no header and no stored IV. Key and IV are the 48 bytes of
// PBKDF2-HMAC-SHA1 (1000 iterations, the content salt) over the SHA-256 digest of the content
// password; they are derived once per process and cached.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Orbrook::Content {

class CryptoHelper {
 public:
  // The plain MIDI bytes of an encrypted content file. Raises CryptoError when the input is
  // not whole 16-byte blocks or its padding is wrong (wrong password or salt, damaged file).
  [[nodiscard]] static std::vector<std::uint8_t> DeCryptContentFile(std::span<const std::uint8_t> bytesToBeDecrypted);
  // The decryption proper with `passwordBytes` as the PBKDF2 password; raises CryptoError.
  [[nodiscard]] static std::vector<std::uint8_t> AES_Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted,
                                                             std::span<const std::uint8_t> passwordBytes);

  // The encrypted content file of `plain` (for the content tools). Raises CryptoError only when
  // the cryptography library fails.
  [[nodiscard]] static std::vector<std::uint8_t> AES_Encrypt(std::span<const std::uint8_t> plain,
                                                             std::span<const std::uint8_t> passwordBytes);
  // The same with the content password; nothing (and `error` set) when encryption fails.
  // Never raises: this is what the song builder links.
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> EnCryptContentFile(std::span<const std::uint8_t> plain,
                                                                                   std::string* error = nullptr) noexcept;

  // Derives and caches the content key now, so the first song load does not pay for it
  // (about a millisecond). Never raises; a failure is left for the load to report.
  static void PrepareContentKey() noexcept;

  // The two operations with an explicit 8-byte salt instead of the content salt (for tests
  // of the format with values of their own).
  using Salt = std::span<const std::uint8_t, 8>;
  [[nodiscard]] static std::vector<std::uint8_t> AES_Decrypt(std::span<const std::uint8_t> bytesToBeDecrypted,
                                                             std::span<const std::uint8_t> passwordBytes, Salt salt);
  [[nodiscard]] static std::vector<std::uint8_t> AES_Encrypt(std::span<const std::uint8_t> plain,
                                                             std::span<const std::uint8_t> passwordBytes, Salt salt);

  // The content password's SHA-256 digest: the password bytes the two operations above use.
  [[nodiscard]] static std::vector<std::uint8_t> ContentPasswordBytes();
};

}  // namespace Orbrook::Content
