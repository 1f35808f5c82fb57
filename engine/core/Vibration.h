#pragma once
// The device's short buzz, the one vibration the game asks for (a phone's vibrator; on the
// desktop, a short rumble on the game pad in use). Game code calls Vibrate(); what can buzz
// adds itself as an outlet (the window's pad layer does). With no outlet a buzz does nothing,
// and a watched replay (input playing back) never buzzes: the watcher did not play it.
//
//   engine::Vibration::Of(app).Vibrate();
#include <functional>
#include <vector>

#include "engine/core/App.h"

namespace engine {

class Vibration : public Subsystem {
 public:
  explicit Vibration(App& app) : app_(app) {}

  // The App's vibration, made on first use.
  static Vibration& Of(App& app);

  // One short buzz on every outlet.
  void Vibrate();

  // Returns an id for RemoveOutlet.
  int AddOutlet(std::function<void()> outlet);
  void RemoveOutlet(int id);

 private:
  struct Outlet {
    int id;
    std::function<void()> buzz;
  };
  App& app_;
  std::vector<Outlet> outlets_;
  int nextId_ = 1;
};

}  // namespace engine
