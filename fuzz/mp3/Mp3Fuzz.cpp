// Any bytes given to the MP3 decoder (a broken or hostile download) give a clip or an
// error, never a crash, a hang or a clip that does not match its samples.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/Mp3Decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::Mp3DecodeResult result = engine::Mp3Decoder::Decode({data, size}, "fuzz");
  if (result.clip) {
    const auto& clip = *result.clip;
    if (clip.Samples() <= 0 || clip.Pcm().size() != static_cast<std::size_t>(clip.Samples() * clip.Channels())) std::abort();
  } else if (result.error.empty()) {
    std::abort();
  }
  return 0;
}
