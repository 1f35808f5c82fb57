#include <gtest/gtest.h>

#include "content/crypto/CryptoError.h"
#include "content/crypto/CryptoHelper.h"
#include "content/crypto/GlobalKey.h"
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
  // Computed with Python's hashlib and the cryptography package for the committed settings
  // (SHA-256 of the password, PBKDF2-HMAC-SHA1 x1000 into key then IV, AES-256-CBC, PKCS7).
  if (GlobalKey::GetMidiKey() != "PTS#@Rm9HkNwh5VTU?50wo") {
    GTEST_SKIP() << "built with another content settings file; the reference ciphertext is for the committed one";
  }
  const Bytes header{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
  const Bytes expected{0x62, 0x08, 0x43, 0xb9, 0x37, 0x6c, 0x27, 0x4c, 0x90, 0x3a, 0xec, 0x1b, 0xed, 0xbe, 0xa7, 0x44};
  EXPECT_EQ(*CryptoHelper::EnCryptContentFile(header), expected);
  EXPECT_EQ(CryptoHelper::DeCryptContentFile(expected), header);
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
