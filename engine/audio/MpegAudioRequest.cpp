/*
 * Takes a request from download to decode to finished without callbacks: the getters that report
 * its state first call Advance(), which moves on if the current step is over and otherwise returns
 * at once. That is why const methods change the mutable fields, and why nothing progresses here
 * unless someone polls. decode_ marks the step, being null until the body has arrived, and
 * Finish() sets the final outcome.
 */
#include "engine/audio/MpegAudioRequest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/Mp3DecodeJob.h"
#include "engine/core/App.h"

namespace engine {
namespace {

const std::vector<std::uint8_t>& NoBytes() {
  static const std::vector<std::uint8_t> none;
  return none;
}

// The clip's name: the URL's last path segment ("song.mp3"), for logs.
std::string NameOf(const std::string& url) {
  // The query goes first, because a slash inside it would win the search below: "a/song.mp3?p=b/c"
  // gives "song.mp3", not "c".
  const size_t end = url.find_first_of("?#");
  const std::string path = url.substr(0, end);
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The running App's frame, or -1 without one (tools poll without frames).
std::int64_t CurrentFrame() {
  App* app = App::Current();
  return app ? app->GetClock().FrameCount() : -1;
}

}  // namespace

std::shared_ptr<MpegAudioRequest> MpegAudioRequest::Get(std::string url) {
  return Get(std::move(url), UrlRequestOptions{});
}

std::shared_ptr<MpegAudioRequest> MpegAudioRequest::Get(std::string url, const UrlRequestOptions& options) {
  // url is copied here, as it is moved into the download further down; url_ is also the key for
  // the shelf.
  std::shared_ptr<MpegAudioRequest> request(new MpegAudioRequest(url));
  // The same song still held (as menu music, say): that clip, without reading it again.
  if (Audio* audio = Audio::Get()) {
    if (std::shared_ptr<AudioClip> clip = audio->Shelf().Find(request->url_)) {
      request->clip_ = std::move(clip);
      request->bytes_ = request->clip_->EncodedBytes();
      request->Finish({}, false);
      return request;
    }
  }
  request->download_ = UrlRequest::Get(std::move(url), options);
  return request;
}

MpegAudioRequest::~MpegAudioRequest() { Release(); }

// failed_ follows from the text alone, so a failure must come with a non-empty error.
void MpegAudioRequest::Finish(std::string error, bool networkError) const {
  done_ = true;
  failed_ = !error.empty();
  networkError_ = networkError;
  error_ = std::move(error);
}

// One call can both start the decode and look for its result. With an App, a decode started in
// frame 120 is looked at from frame 121 on; without one decodeFrame_ is -1 and the wait is
// skipped.
void MpegAudioRequest::Advance() const {
  if (done_) return;
  if (!decode_) {
    if (!download_ || !download_->isDone()) return;
    status_ = download_->status();
    if (download_->isError()) {
      // An empty error text would count as success in Finish(), so it is replaced.
      Finish(download_->error().empty() ? "download failed" : download_->error(), true);
      download_->Release();
      return;
    }
    // The decoder owns what it reads: the transfer's body moves to it (copying megabytes
    // into fresh memory would hold up the frame).
    bytes_ = std::make_shared<const std::vector<std::uint8_t>>(download_->TakeBody());
    download_->Release();
    decode_ = Mp3DecodeJob::Start(bytes_, NameOf(url_));
    decodeFrame_ = CurrentFrame();
  }
  if (decodeFrame_ >= 0 && CurrentFrame() == decodeFrame_) return;
  if (!decode_->IsDone()) return;
  clip_ = decode_->Clip();
  if (Audio* audio = clip_ ? Audio::Get() : nullptr) audio->Shelf().Keep(url_, clip_);
  Finish(clip_ ? std::string() : decode_->Error(), false);
  // Comes last, because the clip and the error are read from the job. Its destructor joins the
  // worker, which has set its done flag and has next to nothing left to do.
  decode_.reset();
}

bool MpegAudioRequest::isDone() const {
  Advance();
  return done_;
}

float MpegAudioRequest::progress() const {
  Advance();
  if (done_ || decode_) return 1;
  return download_ ? download_->progress() : 0;
}

bool MpegAudioRequest::isNetworkError() const {
  Advance();
  return networkError_;
}

bool MpegAudioRequest::isError() const {
  Advance();
  return failed_;
}

const std::string& MpegAudioRequest::error() const {
  Advance();
  return error_;
}

long MpegAudioRequest::status() const {
  Advance();
  return status_;
}

std::shared_ptr<AudioClip> MpegAudioRequest::clip() const {
  Advance();
  return clip_;
}

// The reference points into the shared buffer, so it must not be used after Release() unless
// sharedBytes() is held as well.
const std::vector<std::uint8_t>& MpegAudioRequest::bytes() const {
  Advance();
  return bytes_ ? *bytes_ : NoBytes();
}

std::shared_ptr<const std::vector<std::uint8_t>> MpegAudioRequest::sharedBytes() const {
  Advance();
  return bytes_;
}

// clip_ is left alone, and a request that had already finished keeps its outcome. An unfinished
// one becomes done with an error, so later polls return early in Advance() and do not look for the
// download.
void MpegAudioRequest::Release() {
  if (download_) {
    download_->Release();
    download_.reset();
  }
  decode_.reset();  // cancels and waits for the worker
  bytes_.reset();
  if (!done_) Finish("Request released", false);
}

}  // namespace engine
