#pragma once
// Opens one screen with sample data, so each screen can be looked at (and screenshot)
// without playing: `netswish --screen NAME`. The sample player record lives only in memory
// and in the data folder the program was given (main uses a throw-away one by default).
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace screens {

// The screens the preview knows: main, play, result, revive, pause, shop, notice (the shop with
// a ball it cannot afford pressed), loading, settings, calibration.
[[nodiscard]] const std::vector<std::string>& PreviewNames();
[[nodiscard]] bool IsPreviewName(const std::string& name);

class ScreenPreview : public engine::Component {
 public:
  std::string screen = "main";
  // Seconds of game time after which the program quits (0: it keeps running).
  double quitAfter = 0;

  ScreenPreview() = default;
  ScreenPreview(const ScreenPreview&) = default;

 protected:
  void Start() override;

 private:
  engine::Routine Run();
};

// The preview scene: every game screen, the court backdrop and the preview itself.
void BuildPreviewScene(engine::World& world, const std::string& screen, double quitAfter);

}  // namespace screens
