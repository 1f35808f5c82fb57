/*
 * Passes the game controller's calls on to the gameplay pieces. Each piece is looked up anew on
 * every call and nothing is cached, so a call that finds its piece missing does nothing. Awake
 * registers this object as the receiver of the calls and OnDestroy withdraws it.
 */
#include "gameplay/CourtHooks.h"

#include "framework/EffectManager.h"
#include "gameplay/BackgroundManager.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/GameplayLinks.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/SlideInputControl.h"

void CourtHooks::Awake() { GameHooks::SetGameplay(this); }

void CourtHooks::OnDestroy() {
  // Withdraws only its own registration: if another CourtHooks registered before this one is
  // destroyed, the newer one stays in place.
  if (&GameHooks::Gameplay() == this) GameHooks::SetGameplay(nullptr);
}

void CourtHooks::StartGame() {
  if (BallCreatorControl* spawner = BallCreatorControl::Instance()) spawner->StartGame();
}

void CourtHooks::FixedUpdateGame() {
  if (BallCreatorControl* spawner = BallCreatorControl::Instance()) spawner->FixedUpdateGame();
}

void CourtHooks::ReviveSpawner(int beatIndex) {
  if (BallCreatorControl* spawner = BallCreatorControl::Instance()) spawner->Revive(beatIndex);
}

void CourtHooks::LoadSpawnBall() {
  // Every run starts with an empty progress bar, also a retry or the next song without a
  // scene reload.
  if (LevelProgress* progress = GameplayLinks::Progress()) progress->SetupNewLevel();
  if (BallCreatorControl* spawner = BallCreatorControl::Instance()) spawner->LoadSpawnBall();
}

void CourtHooks::ReviveBasket() {
  // The basket comes from the game controller's field, not from the spawner, so this works without
  // a spawner.
  if (BasketControl* basket = GameplayLinks::Basket()) basket->Revive();
}

void CourtHooks::NextBackGround() {
  if (BackgroundManager* bg = BackgroundManager::Instance()) bg->NextBackGround();
}

void CourtHooks::InitTop() {
  if (BackgroundManager* bg = BackgroundManager::Instance()) bg->InitTop();
}

void CourtHooks::SpawnEffect(const std::string& name, engine::Vec3 position, engine::Vec3 mainPosition) {
  EffectManager::Create(name, position, mainPosition, nullptr, nullptr);
}

bool CourtHooks::isDown() const {
  const SlideInputControl* slide = SlideInputControl::Instance();
  // Without a slide input this reads as not held, and valueX_delta as 0, so callers need no check
  // of their own.
  return slide && slide->isDown;
}

float CourtHooks::valueX_delta() const {
  const SlideInputControl* slide = SlideInputControl::Instance();
  return slide ? slide->valueX_delta : 0;
}
