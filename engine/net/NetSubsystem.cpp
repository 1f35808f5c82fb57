/*
 * Runs UrlRequest::PollAll in the App's BeginFrame phase for as long as the subsystem lives.
 */
#include "engine/net/NetSubsystem.h"

#include "engine/net/UrlRequest.h"

namespace engine {

NetSubsystem::NetSubsystem(App& app) : app_(app) {
  hook_ = app_.AddHook(FramePhase::BeginFrame, [] { UrlRequest::PollAll(); });
}

NetSubsystem::~NetSubsystem() { app_.RemoveHook(hook_); }

// Looks for an existing one first, so repeated calls add no second hook.
NetSubsystem& NetSubsystem::Ensure(App& app) {
  if (auto* existing = app.GetSubsystem<NetSubsystem>()) return *existing;
  return app.AddSubsystem<NetSubsystem>(app);
}

}  // namespace engine
