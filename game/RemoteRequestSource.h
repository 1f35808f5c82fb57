#pragma once
// Where the game's remote requests come from, when a scene offers a source of its own in its
// services (a test's scripted answers); without one they are real requests (RemoteRequest::Get).
#include <memory>
#include <string>

#include "game/RemoteRequest.h"

class RemoteRequestSource {
 public:
  virtual ~RemoteRequestSource() = default;
  [[nodiscard]] virtual std::shared_ptr<RemoteRequest> Get(const std::string& url) = 0;
};
