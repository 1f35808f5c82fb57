#include "game/RemoteRequest.h"

#if __has_include("engine/net/UrlRequest.h")
#include "engine/net/Reachability.h"
#include "engine/net/UrlRequest.h"
#define NETSWISH_HAS_NET 1
#else
#define NETSWISH_HAS_NET 0
#endif

namespace {

#if NETSWISH_HAS_NET
class EngineRequest : public RemoteRequest {
 public:
  explicit EngineRequest(std::shared_ptr<engine::UrlRequest> request) : request_(std::move(request)) {}
  bool isDone() const override { return request_->isDone(); }
  bool isError() const override { return request_->isError() || request_->status() >= 400; }
  std::string error() const override {
    if (request_->isError()) return request_->error();
    return engine::Concat("HTTP ", request_->status());
  }
  float progress() const override { return static_cast<float>(request_->progress()); }
  std::string text() const override { return request_->text(); }
  void Release() override { request_->Release(); }

 private:
  std::shared_ptr<engine::UrlRequest> request_;
};
#else
// A build without the network module: every request fails at once.
class OfflineRequest : public RemoteRequest {
 public:
  bool isDone() const override { return true; }
  bool isError() const override { return true; }
  std::string error() const override { return "no network support in this build"; }
  float progress() const override { return 1; }
  std::string text() const override { return {}; }
  void Release() override {}
};
#endif

}  // namespace

std::shared_ptr<RemoteRequest> RemoteRequest::Get(const std::string& url) {
  if (factory_) return factory_(url);
#if NETSWISH_HAS_NET
  return std::make_shared<EngineRequest>(engine::UrlRequest::Get(url));
#else
  (void)url;
  return std::make_shared<OfflineRequest>();
#endif
}

bool RemoteRequest::IsReachable() {
  if (reachable_) return *reachable_;
#if NETSWISH_HAS_NET
  return engine::Reachability::IsReachable();
#else
  return false;
#endif
}
