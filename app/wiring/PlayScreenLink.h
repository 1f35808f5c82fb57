#pragma once
// Joins the court to the screens: the basket's score, lives and warning flash reach the play
// screen, and the result screen reads the run's score and progress from the basket and the
// spawner. Provided after the court's own display, so that the court's plain text stays
// silent; it also hands the basket the play screen's score pop.
#include "engine/scene/Ref.h"
#include "gameplay/CourtBuilder.h"
#include "gameplay/PlayDisplay.h"
#include "screens/RunResult.h"

class Canvas_Play;

namespace app {

class PlayScreenLink final : public PlayDisplay, public RunResult {
 public:
  PlayScreenLink(const CourtBuilder::Court& court, Canvas_Play* play);

  void DisplayScore(unsigned value) override;
  void SetLife(int value) override;
  void PulseScore() override {}  // the score pop is the basket's own tween on the label
  void FlashWarning() override;

  [[nodiscard]] std::uint32_t scoreCur() const override;
  [[nodiscard]] float progressCur() const override;
  [[nodiscard]] int GetProgresstion() const override;
  [[nodiscard]] int getTimePlay() const override;

 private:
  engine::Ref<BasketControl> basket_;
  engine::Ref<BallCreatorControl> spawner_;
  engine::Ref<Canvas_Play> play_;
};

}  // namespace app
