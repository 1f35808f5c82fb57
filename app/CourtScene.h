#pragma once
// The court as the game assembles it: the song content loader, the game controller, the
// court, and the services they use (content, sound, the song catalogue and fetch progress
// for the sound manager, the music channel, the court's gameplay calls and its score
// display). The game scene adds the screens on top; a test or a benchmark builds exactly
// this and then provides its stand-ins (later providers win):
//
//   app::CourtScene scene = app::BuildCourtScene(world);
//   world.Services().Provide<ContentHooks>(instantLoads);
#include "gameplay/CourtBuilder.h"

namespace engine {
class World;
}

class GameControl;

namespace app {

struct CourtScene {
  GameControl* control = nullptr;
  CourtBuilder::Court court;
};

CourtScene BuildCourtScene(engine::World& world);

}  // namespace app
