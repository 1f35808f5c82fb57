#pragma once
// What GameControl asks of the court: the spawner, the basket's revive, the scenery, the
// effect pool and the slide input. (The basket's and shooter's per-frame calls go to the
// objects set on GameControl.) Found in the scene's services; without one a run has no
// balls and the tutorial never sees a slide.
#include <span>
#include <string>

#include "content/data/NoteData.h"
#include "engine/core/Math.h"

class GameplayHooks {
 public:
  virtual ~GameplayHooks() = default;
  // Starts the run's spawner on `notes` (BallCreatorControl).
  virtual void StartGame(std::span<const Orbrook::Data::NoteData> notes) = 0;
  virtual void FixedUpdateGame() = 0;
  virtual void ReviveSpawner(int beatIndex) = 0;
  virtual void LoadSpawnBall() = 0;
  virtual void ReviveBasket() = 0;  // BasketControl: back to five lives
  virtual void NextBackGround() = 0;  // BackgroundManager
  virtual void InitTop() = 0;
  virtual void SpawnEffect(const std::string& name, engine::Vec3 position, engine::Vec3 mainPosition) = 0;
  [[nodiscard]] virtual bool isDown() const = 0;  // SlideInputControl
  [[nodiscard]] virtual float valueX_delta() const = 0;
};
