#pragma once
// Joins the court to the screens: the basket's score, lives and warning flash reach the play
// screen, and the result screen reads the run's score and progress from the basket and the
// spawner. Built before the court, so the court's plain text display stays silent.
#include "engine/scene/Component.h"
#include "gameplay/PlayDisplay.h"
#include "screens/RunResult.h"

namespace app {

class PlayScreenLink : public engine::Component, public PlayDisplay, public RunResult {
 public:
  PlayScreenLink() = default;
  PlayScreenLink(const PlayScreenLink&) : engine::Component(), PlayDisplay(), RunResult() {}

  void DisplayScore(unsigned value) override;
  void SetLife(int value) override;
  void FlashWarning() override;

  [[nodiscard]] std::uint32_t scoreCur() const override;
  [[nodiscard]] float progressCur() const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace app
