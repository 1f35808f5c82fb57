/*
 * Carries calls both ways between court and screens: score, lives and warnings go out to the
 * screens, while the result's score and progress are read live from the basket and the spawner.
 * Nothing is stored here; each call looks up its target and does nothing, or answers 0, when that
 * is absent.
 */
#include "app/PlayScreenLink.h"

#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/GameplayLinks.h"
#include "screens/CanvasManager.h"
#include "screens/Canvas_Play.h"
#include "screens/UiKit.h"
#include "screens/WarningUI.h"

namespace app {
namespace {

// Null when there is no canvas manager, so callers must test the result.
Canvas_Play* PlayScreen() {
  CanvasManager* manager = CanvasManager::Instance();
  return manager ? manager->Get<Canvas_Play>(UIType::Play) : nullptr;
}

}  // namespace

void PlayScreenLink::Awake() {
  PlayDisplay::Set(this);
  RunResult::Set(this);
}

// The basket's catch bounce of the score is a pop on the play screen's score label.
void PlayScreenLink::Start() {
  BasketControl* basket = GameplayLinks::Basket();
  Canvas_Play* play = PlayScreen();
  // This waits for Start because the link is built before the court, whose basket it needs. A pop
  // the basket already has is kept.
  if (!basket || !play || !play->txt_score || basket->twS_txt_score) return;
  basket->twS_txt_score = &screens::kit::Pop(play->txt_score->GetGameObject(), 1.25f, 0.2);
}

void PlayScreenLink::OnDestroy() {
  PlayDisplay::Clear(this);
  // Leaves the registration alone if another object has taken it over since.
  if (&RunResult::Get() == this) RunResult::Set(nullptr);
}

void PlayScreenLink::DisplayScore(unsigned value) {
  if (Canvas_Play* play = PlayScreen()) play->DisplayScore(value);
}

void PlayScreenLink::SetLife(int value) {
  if (Canvas_Play* play = PlayScreen()) play->SetLife(value);
}

void PlayScreenLink::FlashWarning() {
  if (WarningUI* warning = WarningUI::Instance()) warning->Play();
}

std::uint32_t PlayScreenLink::scoreCur() const {
  const BasketControl* basket = GameplayLinks::Basket();
  return basket ? basket->scoreCur : 0;
}

float PlayScreenLink::progressCur() const {
  const BallCreatorControl* spawner = BallCreatorControl::Instance();
  return spawner ? spawner->progressCur : 0;
}

}  // namespace app
