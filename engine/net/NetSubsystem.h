#pragma once
// The App's side of URL requests: at the start of every frame it publishes the requests that
// finished and runs their completion callbacks, so game code sees a request change state only
// between frames, on the main thread. UrlRequest::Get adds it to the current App on first use.
#include "engine/core/App.h"

namespace engine {

class NetSubsystem : public Subsystem {
 public:
  explicit NetSubsystem(App& app);
  ~NetSubsystem() override;
  NetSubsystem(const NetSubsystem&) = delete;
  NetSubsystem& operator=(const NetSubsystem&) = delete;

  // The App's NetSubsystem, added when it has none.
  static NetSubsystem& Ensure(App& app);

 private:
  App& app_;
  int hook_ = 0;
};

}  // namespace engine
