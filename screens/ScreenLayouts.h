#pragma once
// The layouts of the screens and overlays, built in code: each function builds one screen
// under a canvas of its own and wires its fields and buttons. BuildGameScreens builds them
// all for the game scene and lists the screens with the screen manager; BuildStartScreens
// builds the splash and the fade cover of the start scene.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

class CanvasManager;
class Canvas_End;
class Canvas_Main;
class Canvas_Play;
class Canvas_Retry;
class UI_BallShop;
class UI_Calibration;
class UI_Import;
class UI_Revive;
class UI_Settings;
class UI_SongEntry;

namespace screens {

// Canvas sort orders: later ones are drawn on top and get the pointer first.
enum SortOrder : int {
  kSortMain = 10,
  kSortPlay = 20,
  kSortEnd = 30,
  kSortShop = 30,
  kSortRevive = 40,
  kSortWarning = 60,
  kSortSettings = 70,
  kSortCalibration = 75,
  kSortImport = 78,
  kSortWaiting = 80,
  kSortLoadingAds = 85,
  kSortEffects = 90,
  kSortSplash = 5,
  kSortFade = 200,
};

Canvas_Main& BuildMainScreen(engine::World& world);
Canvas_Play& BuildPlayScreen(engine::World& world);
Canvas_End& BuildEndScreen(engine::World& world);
Canvas_Retry& BuildRetryScreen(engine::World& world);
UI_Revive& BuildReviveScreen(engine::World& world);
UI_BallShop& BuildBallShop(engine::World& world);
void BuildWaiting(engine::World& world);
void BuildLoadingAds(engine::World& world);
void BuildWarning(engine::World& world);
void BuildScoreEffect(engine::World& world);
// The settings panel and the calibration it opens, both closed.
UI_Settings& BuildSettings(engine::World& world);
UI_Calibration& BuildCalibration(engine::World& world);
// Adding the player's own songs: the import's progress, its message and the path field.
UI_Import& BuildImport(engine::World& world, Canvas_Main& main);

// One song card (the list's template and the result screen's suggestions), `width` wide.
UI_SongEntry& BuildSongEntry(engine::World& world, engine::GameObject& parent, const std::string& name, float width);

// Everything above plus the screen manager, which it returns.
CanvasManager& BuildGameScreens(engine::World& world);
// The splash and the fade cover (which survives into the game scene).
void BuildStartScreens(engine::World& world);

// A root object with a canvas at `sortOrder`.
engine::GameObject& CanvasRoot(engine::World& world, const std::string& name, int sortOrder);

}  // namespace screens
