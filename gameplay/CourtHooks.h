#pragma once
// The gameplay's side of the game controller's hooks: the spawner, the basket's revive, the
// scenery, the effect pool and the slide input. Registered while its object lives.
#include "engine/scene/Component.h"
#include "game/GameHooks.h"

class CourtHooks : public engine::Component, public GameplayHooks {
 public:
  void StartGame() override;
  void FixedUpdateGame() override;
  void ReviveSpawner(int beatIndex) override;
  void LoadSpawnBall() override;
  void ReviveBasket() override;
  void NextBackGround() override;
  void InitTop() override;
  void SpawnEffect(const std::string& name, engine::Vec3 position, engine::Vec3 mainPosition) override;
  [[nodiscard]] bool isDown() const override;
  [[nodiscard]] float valueX_delta() const override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
