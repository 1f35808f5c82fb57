/*
 * Flattens the state that outlives a run into a plain list of floats and writes it back by
 * position. The order in which Capture lists the values is the format: Apply reads the same values
 * by fixed index, so an entry added or moved in one must change in the other and in kValues. The
 * basket and the shooter are reached through the spawner's references, the slide input through its
 * own instance.
 */
#include "gameplay/CourtCarryOver.h"

#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/HumanControl.h"
#include "gameplay/SlideInputControl.h"

namespace {

float Flag(bool value) { return value ? 1.0f : 0.0f; }

}  // namespace

std::vector<float> CourtCarryOver::Capture() {
  // Newly made pieces stand in for missing ones, so the set is always whole.
  const BallCreatorControl* spawner = BallCreatorControl::Instance();
  // Without a spawner both count as missing, even if they stand in the scene.
  const BasketControl* basket = spawner ? spawner->basket.Get() : nullptr;
  const HumanControl* human = spawner ? spawner->human.Get() : nullptr;
  const SlideInputControl* slide = SlideInputControl::Instance();
  const HumanControl freshHuman;
  const HumanControl& h = human ? *human : freshHuman;
  std::vector<float> values{
      basket ? basket->GetTransform().Position().x : 0.0f,
      h.XX,
      h.dir,
      h.speedCur,
      h.timeWait,
      spawner ? spawner->force.x : 0.0f,
      spawner ? spawner->lastRandom : 0.0f,
      spawner ? spawner->lastTimeSpawn : 0.0f,
      spawner ? spawner->progressCur : 0.0f,
      Flag(spawner && spawner->isBallFireEffect),
      Flag(slide && slide->isDown),
      slide ? slide->valueX_begin : 0.0f,
      slide ? slide->valueX_delta : 0.0f,
      slide ? static_cast<float>(slide->SlidingPointer()) : -1.0f,
      Flag(slide && slide->KeySliding()),
  };
  return values;
}

bool CourtCarryOver::Apply(const std::vector<float>& values) {
  // Tested before the first write, because indexes 0 to 14 are read below without a bounds check.
  if (values.size() != kValues) return false;
  BallCreatorControl* spawner = BallCreatorControl::Instance();
  if (BasketControl* basket = spawner ? spawner->basket.Get() : nullptr) {
    engine::Vec3 at = basket->GetTransform().Position();
    at.x = values[0];
    basket->GetTransform().SetPosition(at);
    // Set along with the position so that both hold the same x after a restore.
    basket->to = at.x;
  }
  if (HumanControl* human = spawner ? spawner->human.Get() : nullptr) {
    human->XX = values[1];
    human->dir = values[2];
    human->speedCur = values[3];
    human->timeWait = values[4];
    // XX, pos.x and the transform carry the same x. Walk continues from XX and UpdateGame copies
    // pos to the transform, so setting all three shows him at the restored place before his next
    // step.
    human->pos.x = human->XX;
    engine::Vec3 at = human->GetTransform().Position();
    at.x = human->XX;
    human->GetTransform().SetPosition(at);
  }
  if (spawner) {
    spawner->force.x = values[5];
    spawner->lastRandom = values[6];
    spawner->lastTimeSpawn = values[7];
    spawner->progressCur = values[8];
    spawner->isBallFireEffect = values[9] != 0;
  }
  if (SlideInputControl* slide = SlideInputControl::Instance()) {
    slide->isDown = values[10] != 0;
    slide->valueX_begin = values[11];
    slide->valueX_delta = values[12];
    // The pointer number travelled as a float, which is exact for whole numbers up to 2^24; -1 is
    // what Capture stores without a slide input.
    slide->RestoreSlider(static_cast<int>(values[13]), values[14] != 0);
  }
  return true;
}
