#pragma once
// The MPEG audio request: fetches an MP3 from a URL (http, https or file) with UrlRequest,
// then opens it as a streamed clip on a worker thread (Mp3Decoder::Open). Poll it once per
// frame on the main thread:
//
//   auto request = engine::MpegAudioRequest::Get(url);
//   ... each frame: bar.Set(request->progress());
//                   if (request->isDone()) { if (auto clip = request->clip()) Use(clip); }
//
// A URL whose clip is still held somewhere (the audio's ClipShelf) is done at once with that
// clip. It is done when the download failed (isNetworkError()), or when the decode finished
// with a clip or failed (isError() without isNetworkError(); the downloaded bytes stay
// available).
// The decode's outcome is taken no earlier than the frame after it started, so a headless
// run sees it on the same frame however fast the machine decodes. Nothing here throws;
// main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/net/UrlRequest.h"

namespace engine {

class Mp3DecodeJob;

class MpegAudioRequest {
 public:
  // Starts the download; never blocks and never returns null.
  [[nodiscard]] static std::shared_ptr<MpegAudioRequest> Get(std::string url);
  // With limits of its own (size bound, stall time-out) instead of the NetSettings defaults.
  [[nodiscard]] static std::shared_ptr<MpegAudioRequest> Get(std::string url, const UrlRequestOptions& options);
  ~MpegAudioRequest();
  MpegAudioRequest(const MpegAudioRequest&) = delete;
  MpegAudioRequest& operator=(const MpegAudioRequest&) = delete;

  [[nodiscard]] const std::string& url() const { return url_; }
  // Downloaded and decoded, or failed.
  [[nodiscard]] bool isDone() const;
  // Share of the download received, 0..1; 1 once done.
  [[nodiscard]] float progress() const;
  // The download failed (no answer, an HTTP error status, a missing file, a time-out...).
  [[nodiscard]] bool isNetworkError() const;
  // The download or the decode failed; error() says why.
  [[nodiscard]] bool isError() const;
  [[nodiscard]] const std::string& error() const;
  // The final HTTP status; 0 for file:// and when no answer came.
  [[nodiscard]] long status() const;
  // The decoded clip once done; null on any failure.
  [[nodiscard]] std::shared_ptr<AudioClip> clip() const;
  // The downloaded bytes, exactly as served, once the download succeeded (also when the
  // decode failed); empty otherwise.
  [[nodiscard]] const std::vector<std::uint8_t>& bytes() const;
  // The same bytes, shared (a clip keeps them; a background write can hold them too).
  [[nodiscard]] std::shared_ptr<const std::vector<std::uint8_t>> sharedBytes() const;

  // Aborts the download or the decode and frees the bytes; a clip already taken stays valid.
  // Afterwards the request is done; one that had not finished reports "Request released".
  // Idempotent; the destructor does the same.
  void Release();

 private:
  explicit MpegAudioRequest(std::string url) : url_(std::move(url)) {}
  // Moves the state on: starts the decode once the download is in, takes its result.
  void Advance() const;
  void Finish(std::string error, bool networkError) const;

  std::string url_;
  std::shared_ptr<UrlRequest> download_;
  mutable std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  mutable std::shared_ptr<Mp3DecodeJob> decode_;
  mutable std::int64_t decodeFrame_ = -1;  // the App frame the decode started in
  mutable std::shared_ptr<AudioClip> clip_;
  mutable std::string error_;
  mutable long status_ = 0;
  mutable bool done_ = false;
  mutable bool networkError_ = false;
  mutable bool failed_ = false;
};

}  // namespace engine
