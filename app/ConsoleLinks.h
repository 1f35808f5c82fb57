#pragma once
// What the developer console asks of subsystems that live elsewhere. A scene's builder
// provides them in its services (world.Services().Provide<...>); while none is provided the
// console's command says so.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// The remote-configuration values as they stand: key and value text, in key order.
class RemoteValuesView {
 public:
  virtual ~RemoteValuesView() = default;
  [[nodiscard]] virtual std::vector<std::pair<std::string, std::string>> RemoteValues() const = 0;
};

// Shows an interstitial ad now, outside the game's pacing; `done` is told whether one showed.
class InterstitialTest {
 public:
  virtual ~InterstitialTest() = default;
  virtual void ShowTestInterstitial(std::function<void(bool shown)> done) = 0;
};

}  // namespace app
