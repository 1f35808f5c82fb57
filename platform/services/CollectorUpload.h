#pragma once
// Posts the event store's unsent rows to a collector, one JSON batch at a time, from the
// main thread through the engine's URL requests. A 2xx answer marks the batch sent (so a
// row is never sent again, also after a restart); anything else (an error status, no
// answer, a stall) leaves it unsent, and the next try waits longer: 2 s, doubling up to
// 5 minutes, back to 2 s once the collector accepts again. The collector's address is
// never logged (it may carry a token).
#include <memory>
#include <optional>
#include <string>

#include "engine/net/UrlRequest.h"
#include "platform/services/EventStore.h"

namespace engine {
class App;
}

namespace platform {

class CollectorUpload {
 public:
  static constexpr double kFirstRetrySeconds = 2;
  static constexpr double kLastRetrySeconds = 300;

  CollectorUpload(EventStore& store, std::string url, engine::UrlRequestOptions request = {});
  ~CollectorUpload();
  CollectorUpload(const CollectorUpload&) = delete;
  CollectorUpload& operator=(const CollectorUpload&) = delete;

  // One step at `now` (seconds of a steady clock): take a ready batch and post it, or read
  // the answer of the one posted.
  void Poll(double now);
  // Polls once per frame of `app`, on its real time.
  void AttachTo(engine::App& app);

  [[nodiscard]] double RetryDelay() const { return delay_; }

 private:
  EventStore& store_;
  std::string url_;
  engine::UrlRequestOptions options_;
  std::shared_ptr<engine::UrlRequest> request_;
  std::optional<EventBatch> posted_;
  bool requested_ = false;
  bool failing_ = false;
  double nextTry_ = 0;
  double delay_ = kFirstRetrySeconds;
  engine::App* attached_ = nullptr;
  int hook_ = 0;
};

}  // namespace platform
