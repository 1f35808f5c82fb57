/*
 * Carries score and lives from the court to the play screen, and lets the result screen read the
 * run's figures back. The warning flash goes to the WarningUI singleton instead of the play
 * screen. Calls to an absent target are ignored.
 */
#include "app/wiring/PlayScreenLink.h"

#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "screens/Canvas_Play.h"
#include "screens/UiKit.h"
#include "screens/WarningUI.h"

namespace app {

// A score tween the basket already has is kept; without a play screen or score label none is made.
PlayScreenLink::PlayScreenLink(const CourtBuilder::Court& court, Canvas_Play* play)
    : basket_(court.basket), spawner_(court.spawner), play_(play) {
  // The basket's catch bounce of the score is a pop on the play screen's score label.
  if (basket_ && play && play->txt_score && !basket_->twS_txt_score)
    basket_->twS_txt_score = &screens::kit::Pop(play->txt_score->GetGameObject(), 1.25f, 0.2);
}

void PlayScreenLink::DisplayScore(unsigned value) {
  if (play_) play_->DisplayScore(value);
}

void PlayScreenLink::SetLife(int value) {
  if (play_) play_->SetLife(value);
}

void PlayScreenLink::FlashWarning() {
  if (WarningUI* warning = WarningUI::Instance()) warning->Play();
}

// With the basket or spawner gone, these run figures read 0.
std::uint32_t PlayScreenLink::scoreCur() const { return basket_ ? basket_->scoreCur : 0; }

float PlayScreenLink::progressCur() const { return spawner_ ? spawner_->progressCur : 0; }

int PlayScreenLink::GetProgresstion() const { return spawner_ ? spawner_->GetProgresstion() : 0; }

int PlayScreenLink::getTimePlay() const { return spawner_ ? spawner_->getTimePlay() : 0; }

}  // namespace app
