/*
 * Keeps a list of callbacks and runs them on a buzz; Of finds the App's instance or adds it.
 */
#include "engine/core/Vibration.h"

namespace engine {

Vibration& Vibration::Of(App& app) {
  if (auto* vibration = app.GetSubsystem<Vibration>()) return *vibration;
  return app.AddSubsystem<Vibration>(app);
}

void Vibration::Vibrate() {
  if (app_.GetInput().PlayingBack()) return;
  const auto outlets = outlets_;  // an outlet may remove itself
  for (const Outlet& outlet : outlets) {
    if (outlet.buzz) outlet.buzz();
  }
}

// Ids count up from 1 and are not reused, so a stale id removes nothing.
int Vibration::AddOutlet(std::function<void()> outlet) {
  outlets_.push_back({nextId_, std::move(outlet)});
  return nextId_++;
}

void Vibration::RemoveOutlet(int id) {
  std::erase_if(outlets_, [id](const Outlet& o) { return o.id == id; });
}

}  // namespace engine
