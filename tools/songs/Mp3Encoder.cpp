#include "tools/songs/Mp3Encoder.h"

#include <lame/lame.h>

#include <memory>

namespace songs {

bool Mp3Encoder::Encode(const StereoBuffer& audio, int quality, std::vector<uint8_t>& out, std::string& error) {
  std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
  if (!lame) {
    error = "LAME could not be started";
    return false;
  }
  lame_set_in_samplerate(lame.get(), kSampleRate);
  lame_set_out_samplerate(lame.get(), kSampleRate);
  lame_set_num_channels(lame.get(), 2);
  lame_set_VBR(lame.get(), vbr_default);
  lame_set_VBR_quality(lame.get(), static_cast<float>(quality));
  lame_set_bWriteVbrTag(lame.get(), 1);
  // Algorithm quality 5: about twice as fast as the default and indistinguishable at V4.
  lame_set_quality(lame.get(), 5);
  lame_set_write_id3tag_automatic(lame.get(), 0);
  if (lame_init_params(lame.get()) < 0) {
    error = "LAME rejected the encoder settings";
    return false;
  }
  out.clear();
  const size_t chunk = 8192;
  std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
  for (size_t at = 0; at < audio.Frames(); at += chunk) {
    int n = static_cast<int>(std::min(chunk, audio.Frames() - at));
    int bytes = lame_encode_buffer_ieee_float(lame.get(), audio.left.data() + at, audio.right.data() + at, n,
                                              buffer.data(), static_cast<int>(buffer.size()));
    if (bytes < 0) {
      error = "LAME failed while encoding";
      return false;
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
  }
  int bytes = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (bytes < 0) {
    error = "LAME failed while flushing";
    return false;
  }
  out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
  // The first frame was written as a placeholder; now that the length is known, it becomes
  // the information frame with the delay and padding the decoder needs for gapless output.
  std::vector<unsigned char> tag(8192);
  size_t tagBytes = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
  if (tagBytes == 0 || tagBytes > out.size()) {
    error = "LAME produced no information frame";
    return false;
  }
  std::copy(tag.begin(), tag.begin() + static_cast<long>(tagBytes), out.begin());
  return true;
}

}  // namespace songs
