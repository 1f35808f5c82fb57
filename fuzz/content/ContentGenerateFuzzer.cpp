// The whole song load: decrypt, read, combine and generate. The first input byte picks the
// mode: odd, the rest is an encrypted content file as stored; even, the rest is plain MIDI
// that is encrypted first, so the reader and generator see well-formed ciphertext.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "content/crypto/CryptoHelper.h"
#include "content/data/NoteGeneration.h"
#include "fuzz/support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  std::vector<std::uint8_t> content;
  if (data[0] & 1) {
    content.assign(rest.begin(), rest.end());
  } else {
    auto encrypted = Orbrook::Content::CryptoHelper::EnCryptContentFile(rest);
    if (!encrypted) __builtin_trap();
    content = std::move(*encrypted);
  }
  const auto difficulty = static_cast<Orbrook::Data::Difficulty>(data[0] / 2 % 5);
  try {
    Orbrook::Data::NoteGeneration::LoadFileContent(
        content, difficulty,
        [](std::vector<Orbrook::Data::NoteData> notes) {
          for (size_t i = 0; i < notes.size(); ++i) {
            if (notes[i].noteOrder != static_cast<std::int32_t>(i)) __builtin_trap();
            if (std::isnan(notes[i].timeAppear) || notes[i].duration < 0) __builtin_trap();
          }
        },
        [](const std::string&) {});
  } catch (const std::runtime_error&) {
    // Every failure of a bad file is a runtime_error the loader catches and logs.
  }
  return 0;
}
