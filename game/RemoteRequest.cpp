/*
 * Adapts the engine's URL request to the polled interface: Get starts one with the size limit set,
 * and the wrapper forwards each call to it.
 */
#include "game/RemoteRequest.h"

#include "engine/core/Log.h"
#include "engine/net/UrlRequest.h"

namespace {

class EngineRequest : public RemoteRequest {
 public:
  explicit EngineRequest(std::shared_ptr<engine::UrlRequest> request) : request_(std::move(request)) {}
  bool isDone() const override { return request_->isDone(); }
  // An answer such as 404 can arrive without a transport error, so the status is checked as well.
  bool isError() const override { return request_->isError() || request_->status() >= 400; }
  std::string error() const override {
    // A transport failure is reported first; the status text has meaning only while isError is
    // true.
    if (request_->isError()) return request_->error();
    return engine::Concat("HTTP ", request_->status());
  }
  float progress() const override { return request_->progress(); }
  std::string text() const override { return request_->text(); }
  void Release() override { request_->Release(); }

 private:
  std::shared_ptr<engine::UrlRequest> request_;
};

}  // namespace

std::shared_ptr<RemoteRequest> RemoteRequest::Get(const std::string& url) {
  engine::UrlRequestOptions options;
  options.maxBytes = kMaxBytes;
  return std::make_shared<EngineRequest>(engine::UrlRequest::Get(url, options));
}
