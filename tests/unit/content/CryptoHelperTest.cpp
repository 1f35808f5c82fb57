#include <gtest/gtest.h>

#include <array>

#include "content/crypto/CryptoError.h"
#include "content/crypto/CryptoHelper.h"
#include "content/synth/BinaryContentFile.h"
#include "content/synth/BinaryContentLoadError.h"
#include "tests/unit/content/MidiBytes.h"

namespace {
using namespace Orbrook::Content;
using namespace content_test;

const Bytes kMidi = File({Cat({On(0, 72), Off(480, 72)}), EndOfTrack()});

TEST(CryptoHelper, RoundTripsContentFiles) {
  for (const Bytes& plain : {kMidi, Bytes(16, 'x'), Bytes(1, 'y')}) {
    const auto encrypted = CryptoHelper::EnCryptContentFile(plain);
    ASSERT_TRUE(encrypted);
    EXPECT_EQ(encrypted->size(), (plain.size() / 16 + 1) * 16);  // PKCS7 always pads
    EXPECT_NE(*encrypted, plain);
    EXPECT_EQ(CryptoHelper::DeCryptContentFile(*encrypted), plain);
  }
  const Bytes again = CryptoHelper::DeCryptContentFile(*CryptoHelper::EnCryptContentFile(kMidi));
  EXPECT_EQ(Bytes(again.begin(), again.begin() + 4), (Bytes{'M', 'T', 'h', 'd'}));
}

TEST(CryptoHelper, MatchesAnIndependentImplementation) {
  // Computed with Python's hashlib and the cryptography package for password bytes 07 x 32
  // and salt 01..08: PBKDF2-HMAC-SHA1 x1000 into key then IV, AES-256-CBC, PKCS7.
  const Bytes password(32, 7);
  const std::array<std::uint8_t, 8> salt = {1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes header{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
  const Bytes expected{0xe4, 0x1c, 0xd4, 0xaa, 0x5c, 0xd7, 0x6f, 0xfb, 0x4e, 0xf4, 0xa9, 0xee, 0x03, 0x1e, 0x13, 0x14};
  EXPECT_EQ(CryptoHelper::AES_Encrypt(header, password, salt), expected);
  EXPECT_EQ(CryptoHelper::AES_Decrypt(expected, password, salt), header);
  // The content salt is another one, so the same password bytes do not open it.
  EXPECT_NE(CryptoHelper::AES_Encrypt(header, password), expected);
  // The content password enters as its SHA-256 digest.
  EXPECT_EQ(CryptoHelper::ContentPasswordBytes().size(), 32u);
}

TEST(CryptoHelper, RejectsWhatDoesNotDecrypt) {
  const Bytes encrypted = *CryptoHelper::EnCryptContentFile(kMidi);
  EXPECT_THROW((void)CryptoHelper::DeCryptContentFile({}), CryptoError);
  EXPECT_THROW((void)CryptoHelper::DeCryptContentFile(Bytes(encrypted.begin(), encrypted.end() - 1)), CryptoError);
  Bytes damaged = encrypted;
  damaged.back() ^= 0x5A;
  EXPECT_THROW((void)CryptoHelper::DeCryptContentFile(damaged), CryptoError);

  // Another password: bad padding, or (about once in 256) bytes the reader rejects.
  for (std::uint8_t i = 0; i < 8; ++i) {
    const Bytes other = CryptoHelper::AES_Encrypt(kMidi, Bytes(32, i));
    try {
      const Bytes plain = CryptoHelper::DeCryptContentFile(other);
      EXPECT_THROW(Orbrook::Synth::BinaryContent::BinaryContentFile file(plain),
                   Orbrook::Synth::BinaryContent::BinaryContentLoadError);
    } catch (const CryptoError&) {
    }
    EXPECT_EQ(CryptoHelper::AES_Decrypt(other, Bytes(32, i)), kMidi);
  }
}

}  // namespace
