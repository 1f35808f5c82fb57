#pragma once
// The game's view of one small HTTP(S) or file:// GET (at most kMaxBytes), polled once per
// frame until done. It wraps the engine's URL request, with an HTTP error status counted as
// an error. A scene may offer requests of its own instead (RemoteRequestSource).
#include <memory>
#include <cstddef>
#include <string>

class RemoteRequest {
 public:
  virtual ~RemoteRequest() = default;
  [[nodiscard]] virtual bool isDone() const = 0;
  // A transport failure or an HTTP error status.
  [[nodiscard]] virtual bool isError() const = 0;
  [[nodiscard]] virtual std::string error() const = 0;
  [[nodiscard]] virtual float progress() const = 0;
  [[nodiscard]] virtual std::string text() const = 0;
  virtual void Release() = 0;

  // A real request of `url`, started at once.
  [[nodiscard]] static std::shared_ptr<RemoteRequest> Get(const std::string& url);

  // Largest answer accepted; a longer one fails the request.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
};
