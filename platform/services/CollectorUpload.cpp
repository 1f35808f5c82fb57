/*
 * Carries batches from the event store to the collector as a small state machine driven by Poll.
 * It asks the store for a batch, waits until the store's worker has one ready, posts it, and on a
 * later call reports the answer back. One post is in flight at a time, and its answer decides when
 * the next batch is requested.
 */
#include "platform/services/CollectorUpload.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace platform {

CollectorUpload::CollectorUpload(EventStore& store, std::string url, engine::UrlRequestOptions request)
    : store_(store), url_(std::move(url)), options_(request) {}

CollectorUpload::~CollectorUpload() {
  // The hook's callback captures this object, so it is removed before the members go.
  if (attached_) attached_->RemoveHook(hook_);
  // A batch still on its way stays unsent and goes again next time.
  if (request_) request_->Release();
}

void CollectorUpload::Poll(double now) {
  if (request_) {
    if (!request_->isDone()) return;
    const bool accepted = !request_->isError() && request_->status() >= 200 && request_->status() < 300;
    store_.BatchAnswered(*posted_, accepted);
    if (accepted) {
      if (failing_) engine::Log::Info("Analytics collector: accepting events again");
      failing_ = false;
      delay_ = kFirstRetrySeconds;
      nextTry_ = now;
    } else {
      if (!failing_) {
        engine::Log::Warning("Analytics collector: ", posted_->ids.size(), " events not accepted (",
                             request_->isError() ? request_->error() : engine::Concat("HTTP ", request_->status()),
                             "); they stay recorded and are sent again later");
      }
      failing_ = true;
      // The wait uses the delay before it doubles: failures in a row wait 2, 4, 8 and so on to
      // 256, then 300 seconds.
      nextTry_ = now + delay_;
      delay_ = std::min(delay_ * 2, kLastRetrySeconds);
    }
    request_.reset();
    posted_.reset();
    requested_ = false;
    return;
  }
  // The request stays open across polls while nothing is unsent, so the store is asked once per
  // batch.
  if (!requested_) {
    if (now < nextTry_) return;
    store_.RequestBatch();
    requested_ = true;
  }
  if (std::optional<EventBatch> batch = store_.TakeBatch()) {
    request_ = engine::UrlRequest::Post(url_, batch->body, "application/json", options_);
    posted_ = std::move(batch);
  }
}

void CollectorUpload::AttachTo(engine::App& app) {
  if (attached_) return;
  attached_ = &app;
  hook_ = app.AddHook(engine::FramePhase::BeginFrame, [this, &app] { Poll(app.GetClock().WallSeconds()); });
}

}  // namespace platform
