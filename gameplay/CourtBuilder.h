#pragma once
// Builds the court of the game scene in code: camera, backgrounds, shooter and launch point,
// basket with its trigger, rim and net, floor, pit and side walls, the ball templates, the
// effect pool, the slide input, the progress bar, the streak display and the score text,
// and links them to the game controller.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

class GameControl;

namespace CourtBuilder {

struct Court {
  engine::GameObject* root = nullptr;  // the playing field (the controller's go_play)
  engine::GameObject* basket = nullptr;
  engine::GameObject* shooter = nullptr;
  engine::GameObject* spawner = nullptr;
};

// Builds the court under `playRoot` (or a new root) and sets the controller's fields.
Court Build(engine::World& world, GameControl* hub, engine::GameObject* playRoot);

// Collision categories: balls never touch each other.
inline constexpr unsigned short kBallCategory = 0x0002;
inline constexpr unsigned short kCourtCategory = 0x0001;

}  // namespace CourtBuilder
