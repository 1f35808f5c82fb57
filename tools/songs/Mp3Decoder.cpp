#include "tools/songs/Mp3Decoder.h"

#include <mpg123.h>

#include <memory>
#include <mutex>

namespace songs {

bool Mp3Decoder::Decode(const std::vector<uint8_t>& mp3, StereoBuffer& out, std::string& error) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)> h(mpg123_new(nullptr, &err), &mpg123_delete);
  if (!h) {
    error = "mpg123 could not be started";
    return false;
  }
  mpg123_param(h.get(), MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  mpg123_format_none(h.get());
  mpg123_format(h.get(), kSampleRate, MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_open_feed(h.get()) != MPG123_OK) {
    error = "mpg123 could not open a stream";
    return false;
  }
  out.left.clear();
  out.right.clear();
  std::vector<float> pcm(16384);
  size_t fed = 0;
  const size_t feedChunk = 65536;
  for (;;) {
    size_t got = 0;
    int r = mpg123_read(h.get(), reinterpret_cast<unsigned char*>(pcm.data()), pcm.size() * sizeof(float), &got);
    for (size_t i = 0; i + 1 < got / sizeof(float); i += 2) {
      out.left.push_back(pcm[i]);
      out.right.push_back(pcm[i + 1]);
    }
    if (r == MPG123_NEED_MORE) {
      if (fed >= mp3.size()) {
        mpg123_set_filesize(h.get(), static_cast<off_t>(mp3.size()));
        break;
      }
      size_t n = std::min(feedChunk, mp3.size() - fed);
      mpg123_feed(h.get(), mp3.data() + fed, n);
      fed += n;
    } else if (r == MPG123_NEW_FORMAT || r == MPG123_OK) {
      continue;
    } else if (r == MPG123_DONE) {
      break;
    } else {
      error = std::string("mpg123: ") + mpg123_strerror(h.get());
      return false;
    }
  }
  if (out.left.empty()) {
    error = "the MP3 holds no audio";
    return false;
  }
  return true;
}

}  // namespace songs
