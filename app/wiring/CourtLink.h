#pragma once
// GameControl's gameplay calls carried out by the court its builder made: the spawner, the
// basket's revive, the progress bar, the scenery, the effect pool and the slide input.
#include "engine/scene/Ref.h"
#include "game/GameplayHooks.h"
#include "gameplay/CourtBuilder.h"

namespace app {

class CourtLink final : public GameplayHooks {
 public:
  explicit CourtLink(const CourtBuilder::Court& court);

  void StartGame(std::span<const Orbrook::Data::NoteData> notes) override;
  void FixedUpdateGame() override;
  void ReviveSpawner(int beatIndex) override;
  void LoadSpawnBall() override;
  void ReviveBasket() override;
  void NextBackGround() override;
  void InitTop() override;
  void SpawnEffect(const std::string& name, engine::Vec3 position, engine::Vec3 mainPosition) override;
  [[nodiscard]] bool isDown() const override;
  [[nodiscard]] float valueX_delta() const override;

 private:
  engine::Ref<BallCreatorControl> spawner_;
  engine::Ref<BasketControl> basket_;
  engine::Ref<LevelProgress> progress_;
  engine::Ref<BackgroundManager> backgrounds_;
  engine::Ref<SlideInputControl> slide_;
};

}  // namespace app
