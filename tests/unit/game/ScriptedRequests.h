#pragma once
// Remote requests answered by the test, for a scene's services: each request goes to
// `answer` (which must be set while a scene uses it).
#include <functional>
#include <memory>
#include <string>

#include "game/RemoteRequestSource.h"

class ScriptedRequests : public RemoteRequestSource {
 public:
  std::function<std::shared_ptr<RemoteRequest>(const std::string& url)> answer;
  [[nodiscard]] std::shared_ptr<RemoteRequest> Get(const std::string& url) override { return answer(url); }
};
