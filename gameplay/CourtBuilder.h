#pragma once
// Builds the court of the game scene in code: camera, backgrounds, shooter and launch point,
// basket with its trigger, rim and net, floor, pit and side walls, the ball templates, the
// effect pool, the slide input, the progress bar, the streak display and the score text.
// It wires the pieces to each other and to the game controller; offering them to the rest
// of the game is the composition root's job.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

class BackgroundManager;
class BallCreatorControl;
class BasketControl;
class GameControl;
class HumanControl;
class LevelProgress;
class PlayHud;
class SlideInputControl;

namespace CourtBuilder {

// What the court is made of, for whoever wires it further (the scene, a test).
struct Court {
  engine::GameObject* root = nullptr;  // the playing field (the controller's go_play)
  BasketControl* basket = nullptr;
  HumanControl* shooter = nullptr;
  BallCreatorControl* spawner = nullptr;
  LevelProgress* progress = nullptr;
  PlayHud* hud = nullptr;  // the court's own score display
  SlideInputControl* slide = nullptr;
  BackgroundManager* backgrounds = nullptr;
};

// Builds the court under `playRoot` (or a new root) and sets the controller's fields.
Court Build(engine::World& world, GameControl* hub, engine::GameObject* playRoot);

// Collision categories: balls never touch each other.
inline constexpr unsigned short kBallCategory = 0x0002;
inline constexpr unsigned short kCourtCategory = 0x0001;

}  // namespace CourtBuilder
