#pragma once
// One non-blocking GET of an http://, https:// or file:// URL. The transfer runs on the
// engine's network thread; its outcome becomes visible on the main thread when requests are
// polled: once per frame by the App's NetSubsystem (added on the first Get while an App is
// current), or by UrlRequest::PollAll() / Wait() in programs without a frame loop.
//
//   auto request = engine::UrlRequest::Get(url);   // or Post(url, body, "application/json")
//   ... each frame: if (request->isDone()) { if (!request->isError()) Use(request->body()); }
//
// A file:// request holds up a simulated clock until it ends (BackgroundWork), so headless
// runs see it finish on the same frame every time; http(s) requests run in real time.
//
// Get, the accessors, OnDone, Wait, Release and PollAll belong to the main thread. Nothing
// here throws: every failure ends the request with isError() and a readable error().
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/NetSettings.h"

namespace engine {

class NetTransfer;
class NetWorker;
struct NetTransferUpload;

// Per-request limits; the first three default to NetSettings::Current() at construction, so
// `UrlRequestOptions{.stallSeconds = 2}` changes only the stall time-out, and a value of
// theirs out of range (zero, negative, not a number) uses the setting instead. A body over
// maxBytes fails the request and nothing of it is kept. The last two are off unless set
// above 0: a deadline for the whole transfer, and a least rate, which fails a transfer that
// brings fewer bytes than minBytesPerSecond × stallSeconds in any stallSeconds.
struct UrlRequestOptions {
  std::size_t maxBytes = NetSettings::Current().maxBytes;
  double stallSeconds = NetSettings::Current().stallSeconds;
  double connectSeconds = NetSettings::Current().connectSeconds;
  double totalSeconds = 0;
  double minBytesPerSecond = 0;
};

class UrlRequest : public std::enable_shared_from_this<UrlRequest> {
 public:
  // Starts the transfer; never blocks and never returns null. A URL of another scheme (or
  // an empty one) ends with an error at the next poll.
  [[nodiscard]] static std::shared_ptr<UrlRequest> Get(std::string url);
  [[nodiscard]] static std::shared_ptr<UrlRequest> Get(std::string url, const UrlRequestOptions& options);
  // A POST of `body` to an http:// or https:// URL (never file://), sent with the Content-Type
  // `contentType`; redirects are not followed. Its answer reads like a GET's.
  [[nodiscard]] static std::shared_ptr<UrlRequest> Post(std::string url, std::string body, std::string contentType,
                                                        const UrlRequestOptions& options = {});

  // Publishes every finished request and runs their OnDone callbacks. The NetSubsystem calls
  // it at the start of each frame; call it yourself when no App runs frames.
  static void PollAll();

  ~UrlRequest();
  UrlRequest(const UrlRequest&) = delete;
  UrlRequest& operator=(const UrlRequest&) = delete;

  [[nodiscard]] const std::string& url() const { return url_; }
  // Finished (well or not) as of the last poll; stays false until then.
  [[nodiscard]] bool isDone() const { return done_; }
  // Share of the body received, 0..1; 0 while the size is unknown; 1 once done.
  [[nodiscard]] float progress() const;
  [[nodiscard]] bool isError() const { return error_; }
  // Empty unless isError(): "HTTP 404", a time-out, a refused connection, a missing file...
  [[nodiscard]] const std::string& error() const { return errorText_; }
  // The final HTTP status; 0 for file:// and when no answer came.
  [[nodiscard]] long status() const { return status_; }
  // The whole body once done without error; empty otherwise (an error never leaves a
  // partial body behind).
  [[nodiscard]] const std::vector<std::uint8_t>& body() const { return body_; }
  [[nodiscard]] std::string text() const { return {body_.begin(), body_.end()}; }
  // Moves the body out, leaving this request's empty: for its one reader, saving a copy of a
  // body of megabytes.
  [[nodiscard]] std::vector<std::uint8_t> TakeBody() { return std::exchange(body_, {}); }

  // Runs `callback` once on the main thread when the request is published as done; at once
  // when it already is. Replaces an earlier callback. A released request never calls it.
  void OnDone(std::function<void(UrlRequest&)> callback);

  // Blocks until the transfer ends or `maxSeconds` pass, then publishes this request (its
  // OnDone runs here). Returns isDone(). For tools and tests; never call it inside a frame.
  bool Wait(double maxSeconds = std::numeric_limits<double>::infinity());

  // Aborts a running transfer and frees the body. Afterwards the request is done; one that
  // had not finished reports the error "Request released". Idempotent; the destructor does
  // the same.
  void Release();

 private:
  explicit UrlRequest(std::string url) : url_(std::move(url)) {}

  void Start(const UrlRequestOptions& options, const NetTransferUpload* upload);
  // Takes the transfer's outcome if it has one; false while it still runs.
  bool Publish();
  void RunOnDone();

  std::string url_;
  std::shared_ptr<NetWorker> worker_;
  std::shared_ptr<NetTransfer> transfer_;
  std::function<void(UrlRequest&)> onDone_;
  std::vector<std::uint8_t> body_;
  std::string errorText_;
  long status_ = 0;
  bool done_ = false;
  bool error_ = false;
  bool released_ = false;
};

}  // namespace engine
