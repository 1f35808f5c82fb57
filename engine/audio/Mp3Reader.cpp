/*
 * Feeds a span of bytes to libmpg123 through two callbacks and hands out samples in one fixed
 * format. The constructor does all of the opening and leaves any failure in error_.
 * ClaimedFrames(), Read() and Seek() check handle_ and error_ before they touch the decoder, so
 * the first error is final for them. The callbacks share memory_.position, which is the place
 * mpg123 reads from next.
 */
#include "engine/audio/Mp3Reader.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine {

Mp3Reader::Mp3Reader(std::span<const std::uint8_t> bytes, std::string name, int encoding)
    : name_(std::move(name)), memory_{bytes, 0}, encoding_(encoding) {
  // Needed once per process by older mpg123 versions, harmless with newer ones.
  static std::once_flag initialised;
  std::call_once(initialised, [] { mpg123_init(); });
  if (bytes.empty()) {
    error_ = Fail("no data");
    return;
  }
  int code = MPG123_OK;
  handle_ = mpg123_new(nullptr, &code);
  if (!handle_) {
    error_ = Fail(std::string("decoder not available: ") + mpg123_plain_strerror(code));
    return;
  }
  mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // Bit-exact samples right after a seek: the frames before it are decoded first, as many
  // as a variable-rate stream's bit reservoir may reach back (8 left the first few hundred
  // samples wrong in tests; 20 was exact).
  mpg123_param(handle_, MPG123_PREFRAMES, 32, 0);
  // Clears the output formats mpg123 would choose from, then allows the one wanted encoding at
  // each rate it lists. A stream thus keeps its own rate and channel count, while the sample type
  // is the one the caller sized its buffers for.
  mpg123_format_none(handle_);
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i) mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, encoding);
  // The callbacks must be in place before the open, which already reads through them. mpg123 keeps
  // the pointer to memory_, so the reader must stay at one address.
  if (mpg123_replace_reader_handle(handle_, ReadMemory, SeekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(handle_, &memory_) != MPG123_OK) {
    error_ = Fail(std::string("cannot open: ") + mpg123_strerror(handle_));
    return;
  }
  int got = 0;
  if (mpg123_getformat(handle_, &rate_, &channels_, &got) != MPG123_OK) {
    error_ = Fail(std::string("no MPEG audio found: ") + mpg123_strerror(handle_));
    return;
  }
  if (got != encoding || (channels_ != 1 && channels_ != 2)) error_ = Fail("unsupported sample format");
}

// handle_ is null only when there were no bytes or mpg123_new failed; after a later error there is
// still a handle to free.
Mp3Reader::~Mp3Reader() {
  if (!handle_) return;
  mpg123_close(handle_);
  mpg123_delete(handle_);
}

// Only builds the text: the reader counts as failed once the result is assigned to error_.
std::string Mp3Reader::Fail(const std::string& why) const { return "MP3 '" + name_ + "': " + why; }

std::int64_t Mp3Reader::ClaimedFrames() const {
  if (!handle_ || !error_.empty()) return 0;
  const off_t frames = mpg123_length(handle_);
  return frames > 0 ? static_cast<std::int64_t>(frames) : 0;
}

// `done` can be above 0 together with Done, so callers must count the bytes before they act on the
// status. A NEW_FORMAT answer that repeats the known format is no failure: its bytes are handed
// out if there are any, else the loop reads on.
Mp3Reader::Status Mp3Reader::Read(std::span<unsigned char> out, std::size_t& done) {
  done = 0;
  if (!handle_ || !error_.empty()) return Status::Failed;
  for (;;) {
    const int status = mpg123_read(handle_, out.data(), out.size(), &done);
    if (status == MPG123_OK) return Status::Ok;
    if (status == MPG123_DONE) return Status::Done;
    if (status == MPG123_NEW_FORMAT) {
      long rate = 0;
      int channels = 0;
      int encoding = 0;
      mpg123_getformat(handle_, &rate, &channels, &encoding);
      if (rate != rate_ || channels != channels_ || encoding != encoding_) {
        error_ = Fail("the audio format changes in the middle of the stream");
        return Status::Failed;
      }
      if (done > 0) return Status::Ok;
      continue;
    }
    error_ = Fail(std::string("decoding failed: ") + mpg123_strerror(handle_));
    return Status::Failed;
  }
}

bool Mp3Reader::Seek(std::int64_t frame) {
  if (!handle_ || !error_.empty()) return false;
  if (mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) < 0) {
    error_ = Fail(std::string("cannot seek: ") + mpg123_strerror(handle_));
    return false;
  }
  return true;
}

// Returns a copy, because mpg123's own table belongs to handle_ and goes with it.
std::vector<off_t> Mp3Reader::Index(off_t& step) const {
  step = 0;
  off_t* offsets = nullptr;
  std::size_t fill = 0;
  if (!handle_ || mpg123_index(handle_, &offsets, &step, &fill) != MPG123_OK || !offsets) return {};
  return {offsets, offsets + fill};
}

void Mp3Reader::UseIndex(std::vector<off_t> index, off_t step) {
  if (!handle_ || index.empty() || step <= 0) return;
  index_ = std::move(index);
  mpg123_set_index(handle_, index_.data(), step, index_.size());
}

mpg123_ssize_t Mp3Reader::ReadMemory(void* handle, void* out, std::size_t count) {
  auto* memory = static_cast<Memory*>(handle);
  // The subtraction cannot wrap, since neither callback moves position past the end. With 10
  // bytes, position 8 and count 4, n is 2; the next call gives 0, which mpg123 takes as the end of
  // the data.
  const std::size_t n = std::min(count, memory->bytes.size() - memory->position);
  if (n > 0) std::memcpy(out, memory->bytes.data() + memory->position, n);
  memory->position += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t Mp3Reader::SeekMemory(void* handle, off_t offset, int whence) {
  auto* memory = static_cast<Memory*>(handle);
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(memory->position);
  if (whence == SEEK_END) base = static_cast<off_t>(memory->bytes.size());
  // With 100 bytes, SEEK_END and offset -10 give 90. A target of 100 is allowed and means the end;
  // 101 is refused and position stays where it was.
  const off_t target = base + offset;
  if (target < 0 || target > static_cast<off_t>(memory->bytes.size())) return -1;
  memory->position = static_cast<std::size_t>(target);
  return target;
}

}  // namespace engine
