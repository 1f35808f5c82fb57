/*
 * Hands the game's calls to the parts of one court, whose references are copied at construction.
 * Each of those parts is tested at every call, so a court lacking one, say the scenery, still
 * runs: commands to it do nothing and the slide input reads as idle. Effects are the exception,
 * since they go to EffectManager's static Create and need no part of the court.
 */
#include "app/wiring/CourtLink.h"

#include "framework/EffectManager.h"
#include "gameplay/BackgroundManager.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/SlideInputControl.h"

namespace app {

CourtLink::CourtLink(const CourtBuilder::Court& court)
    : spawner_(court.spawner),
      basket_(court.basket),
      progress_(court.progress),
      backgrounds_(court.backgrounds),
      slide_(court.slide) {}

void CourtLink::StartGame(std::span<const Orbrook::Data::NoteData> notes) {
  if (spawner_) spawner_->StartGame(notes);
}

void CourtLink::FixedUpdateGame() {
  if (spawner_) spawner_->FixedUpdateGame();
}

void CourtLink::ReviveSpawner(int beatIndex) {
  if (spawner_) spawner_->Revive(beatIndex);
}

// The bar is reset before the spawner loads, and each step is skipped on its own if its part is
// absent.
void CourtLink::LoadSpawnBall() {
  // Every run starts with an empty progress bar, also a retry or the next song without a
  // scene reload.
  if (progress_) progress_->SetupNewLevel();
  if (spawner_) spawner_->LoadSpawnBall();
}

void CourtLink::ReviveBasket() {
  if (basket_) basket_->Revive();
}

void CourtLink::NextBackGround() {
  if (backgrounds_) backgrounds_->NextBackGround();
}

void CourtLink::InitTop() {
  if (backgrounds_) backgrounds_->InitTop();
}

void CourtLink::SpawnEffect(const std::string& name, engine::Vec3 position, engine::Vec3 mainPosition) {
  EffectManager::Create(name, position, mainPosition, nullptr, nullptr);
}

bool CourtLink::isDown() const { return slide_ && slide_->isDown; }

// Without a slide input this is 0, matching isDown's false: no touch and no movement.
float CourtLink::valueX_delta() const { return slide_ ? slide_->valueX_delta : 0; }

}  // namespace app
