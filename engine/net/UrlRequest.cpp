/*
 * Carries a request from Start to a published outcome. Start builds the transfer and gives it to
 * the shared worker; once it has ended, PollAll or Wait calls Publish, which moves the result into
 * the request's own fields, and then RunOnDone. Apart from progress, the accessors read those
 * fields, so what the network thread does stays unseen until a publish. done_ makes sure the
 * outcome is taken once, and released_ silences callbacks for good.
 */
#include "engine/net/UrlRequest.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/net/NetSubsystem.h"
#include "engine/net/NetTransfer.h"
#include "engine/net/NetWorker.h"

namespace engine {
namespace {

bool Positive(double value) { return std::isfinite(value) && value > 0; }

// Options as curl takes them; a value out of range falls back to the process default.
NetTransferLimits LimitsFor(const UrlRequestOptions& options, const NetSettings& settings) {
  NetTransferLimits limits;
  // The size is unsigned, so 0 is the one value that falls back to the setting.
  limits.maxBytes = options.maxBytes > 0 ? options.maxBytes : settings.maxBytes;
  const double stall = Positive(options.stallSeconds) ? options.stallSeconds : settings.stallSeconds;
  const double connect = Positive(options.connectSeconds) ? options.connectSeconds : settings.connectSeconds;
  limits.stallSeconds = std::min(stall, 1e6);
  // Rounds up so that a tiny time-out never becomes 0: 0.0004 s is 0.4 ms and gives 1, while 2.5 s
  // gives 2500. The cap of 1e6 s gives 1e9 ms, which fits a 32-bit long.
  limits.connectMillis = std::max(1L, static_cast<long>(std::ceil(std::min(connect, 1e6) * 1000)));
  limits.totalSeconds = Positive(options.totalSeconds) ? std::min(options.totalSeconds, 1e7) : 0;
  limits.minBytesPerSecond = Positive(options.minBytesPerSecond) ? std::min(options.minBytesPerSecond, 1e12) : 0;
  return limits;
}

}  // namespace

std::shared_ptr<UrlRequest> UrlRequest::Get(std::string url) { return Get(std::move(url), UrlRequestOptions{}); }

std::shared_ptr<UrlRequest> UrlRequest::Get(std::string url, const UrlRequestOptions& options) {
  // Private constructor: make_shared cannot reach it.
  std::shared_ptr<UrlRequest> request(new UrlRequest(std::move(url)));
  // Start must come after the shared_ptr is made: it calls weak_from_this, which is empty until a
  // shared_ptr owns the object.
  request->Start(options, nullptr);
  if (App* app = App::Current()) NetSubsystem::Ensure(*app);
  return request;
}

std::shared_ptr<UrlRequest> UrlRequest::Post(std::string url, std::string body, std::string contentType,
                                             const UrlRequestOptions& options) {
  std::shared_ptr<UrlRequest> request(new UrlRequest(std::move(url)));
  const NetTransferUpload upload{.body = std::move(body), .contentType = std::move(contentType)};
  request->Start(options, &upload);
  if (App* app = App::Current()) NetSubsystem::Ensure(*app);
  return request;
}

void UrlRequest::Start(const UrlRequestOptions& options, const NetTransferUpload* upload) {
  const NetSettings settings = NetSettings::Current();
  transfer_ = std::make_shared<NetTransfer>(url_, LimitsFor(options, settings), settings, weak_from_this(), upload);
  worker_ = NetWorker::Shared();
  if (!worker_) {
    // No network thread, so no poll would ever see this request: it ends here.
    transfer_->Fail("Networking is not available");
    Publish();
    return;
  }
  // A local file ends by itself: a simulated frame waits for it (see BackgroundWork).
  if (url_.starts_with("file://")) transfer_->HoldTicket(BackgroundWork::Begin());
  worker_->Add(transfer_);
}

UrlRequest::~UrlRequest() {
  if (transfer_ && worker_) worker_->Cancel(transfer_);
}

void UrlRequest::PollAll() {
  const std::shared_ptr<NetWorker> worker = NetWorker::Shared();
  if (!worker) return;
  for (const std::shared_ptr<NetTransfer>& transfer : worker->TakeFinished()) {
    const std::shared_ptr<UrlRequest> request = transfer->Owner().lock();
    // A released request has let go of its transfer.
    if (!request || request->transfer_ != transfer) continue;
    // Publish is false for a request that Wait has already published, so its callback does not run
    // twice.
    if (request->Publish()) request->RunOnDone();
  }
}

float UrlRequest::progress() const {
  if (done_) return 1;
  return transfer_ ? transfer_->Progress() : 0;
}

bool UrlRequest::Publish() {
  if (done_) return false;
  if (!transfer_ || !transfer_->Finished()) return false;
  NetTransferResult result = transfer_->TakeResult();
  error_ = result.error;
  errorText_ = std::move(result.errorText);
  status_ = result.status;
  body_ = std::move(result.body);
  done_ = true;
  return true;
}

void UrlRequest::RunOnDone() {
  if (!onDone_ || released_) return;
  // Once only, and the request may drop itself inside its own callback.
  std::function<void(UrlRequest&)> callback = std::move(onDone_);
  // A moved-from std::function is left in an unspecified state, so it is emptied by hand.
  onDone_ = nullptr;
  const std::shared_ptr<UrlRequest> keepAlive = shared_from_this();
  try {
    callback(*this);
  } catch (const std::exception& e) {
    Log::Exception("UrlRequest: completion callback failed: ", e.what());
  } catch (...) {
    Log::Exception("UrlRequest: completion callback failed");
  }
}

void UrlRequest::OnDone(std::function<void(UrlRequest&)> callback) {
  if (released_) return;
  onDone_ = std::move(callback);
  if (done_) RunOnDone();
}

bool UrlRequest::Wait(double maxSeconds) {
  if (done_) return true;
  if (transfer_ && transfer_->WaitFinished(maxSeconds) && Publish()) {
    // The outcome is delivered here, so the entry is dropped from the list PollAll would take. On
    // a time-out nothing is published and the transfer goes on running.
    if (worker_) worker_->Forget(transfer_);
    RunOnDone();
  }
  return done_;
}

void UrlRequest::Release() {
  if (released_) return;
  released_ = true;
  onDone_ = nullptr;
  if (transfer_ && worker_) worker_->Cancel(transfer_);
  // A request that had already finished keeps its status and error text; just its body goes.
  if (!done_) {
    done_ = true;
    error_ = true;
    errorText_ = "Request released";
    status_ = 0;
  }
  transfer_.reset();
  body_ = {};
  // Assigning {} may keep the old capacity; this asks for the memory back.
  body_.shrink_to_fit();
}

}  // namespace engine
