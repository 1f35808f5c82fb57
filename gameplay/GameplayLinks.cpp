/*
 * Looks up the controller and the player record on every call, so no pointer here can outlive a
 * scene.
 */
#include "gameplay/GameplayLinks.h"

#include "game/GameControl.h"
#include "game/GameData.h"
#include "gameplay/BasketControl.h"
#include "gameplay/HumanControl.h"
#include "gameplay/LevelProgress.h"

namespace GameplayLinks {

BasketControl* Basket() {
  GameControl* game = GameControl::Instance();
  // The controller's field has a more general type, hence the cast; an empty field or an object of
  // another class gives null, as it also does in Human and Progress.
  return game ? dynamic_cast<BasketControl*>(game->basketControl.Get()) : nullptr;
}

HumanControl* Human() {
  GameControl* game = GameControl::Instance();
  return game ? dynamic_cast<HumanControl*>(game->humanControl.Get()) : nullptr;
}

LevelProgress* Progress() {
  GameControl* game = GameControl::Instance();
  return game ? dynamic_cast<LevelProgress*>(game->levelProgress.Get()) : nullptr;
}

// Without a player record both modes read as off.
bool IsIncreaseSpeed() { return GameData::userData && GameData::userData->isIncreaseSpeed; }

bool IsLoop() { return GameData::userData && GameData::userData->isLoop; }

void SwichStateEnd() {
  if (GameControl* game = GameControl::Instance()) game->SwichState(GameControl::GameState::End);
}

void SwichStateRevive() {
  if (GameControl* game = GameControl::Instance()) game->SwichState(GameControl::GameState::Revive);
}

}  // namespace GameplayLinks
