/*
 * Fills one song row and keeps its lock state current. Init sets the texts and stars and hands
 * over to UpdateLock, which reads the song's lock value from the user data and shows the one
 * control that fits it. The ways to unlock (stars, video, elapsed time) share a pattern: change
 * the user data, save, call UpdateLock again, then play the flash. Update runs the time lock and
 * also measures how long the row has been on screen, to report an impression.
 */
#include "screens/UnlockFlash.h"
#include "screens/UI_SongEntry.h"

#include <algorithm>
#include <cstdint>

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "framework/MyUtils.h"
#include "engine/scene/World.h"
#include "game/AnalyticsHooks.h"
#include "game/GameData.h"
#include "game/MySongs.h"
#include "game/SongResults.h"
#include "game/LocalClock.h"
#include "screens/AdCalls.h"
#include "screens/CanvasManager.h"
#include "screens/Canvas_End.h"
#include "screens/Canvas_Main.h"
#include "screens/ScoreEffect.h"

// One integer carries every kind of lock, so the ranges must not overlap: 1000 is still a price,
// while 1001 is a time lock in seconds. Values below -1 show no control at all.
SongLockView LockViewOf(int lockvalue) {
  if (lockvalue == 0) return SongLockView::Play;
  if (lockvalue == -1) return SongLockView::Video;
  if (lockvalue >= 1 && lockvalue <= 1000) return SongLockView::Price;
  if (lockvalue > 1000) return SongLockView::Countdown;
  return SongLockView::None;
}

// Only the first two parts count: "a_b_c" gives "a" and "b". A name without an underscore is all
// title, with an empty artist.
std::pair<std::string, std::string> UI_SongEntry::SplitName(const std::string& name) {
  const size_t first = name.find('_');
  if (first == std::string::npos) return {name, ""};
  const size_t second = name.find('_', first + 1);
  return {name.substr(0, first), name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1)};
}

// The lock value is a number of seconds after the record's creation. With a lock of 3600, creation
// at 1000 and now at 1600.5, the elapsed time is cut to 600 and 3000 seconds remain. The result is
// zero or negative once the time is up.
float UI_SongEntry::RemainingSeconds(int lockvalue, double accCreatedTime, double now) {
  // Converting a double outside the int range is undefined, so an extreme clock difference is
  // clamped first.
  const auto elapsed = static_cast<std::int32_t>(std::clamp(now - accCreatedTime, -2147483648.0, 2147483647.0));
  return static_cast<float>(static_cast<double>(lockvalue) - elapsed);
}

// A cloned row starts with references to the original's children; each is replaced by its
// counterpart in the copy. BindButtons comes last because it finds the buttons through these
// references.
void UI_SongEntry::OnCloned(const engine::CloneMap& map) {
  text_song = map.Map(text_song);
  text_singer = map.Map(text_singer);
  text_score = map.Map(text_score);
  text_price = map.Map(text_price);
  text_Time = map.Map(text_Time);
  img_star0 = map.Map(img_star0);
  img_star1 = map.Map(img_star1);
  img_star2 = map.Map(img_star2);
  btn_ads = map.Map(btn_ads);
  btn_play = map.Map(btn_play);
  unlockFlash = map.Map(unlockFlash);
  btn_remove = map.Map(btn_remove);
  text_remove = map.Map(text_remove);
  BindButtons();
}

void UI_SongEntry::BindButtons() {
  const engine::Ref<UI_SongEntry> self(this);
  const auto bind = [&self](engine::Button* button, void (UI_SongEntry::*action)()) {
    if (!button) return;
    // Old listeners go first, so binding again neither doubles an action nor leaves a copied
    // button acting on the original row.
    button->RemoveAllListeners();
    button->AddListener([self, action] {
      if (UI_SongEntry* entry = self.Get()) (entry->*action)();
    });
  };
  bind(btn_play.Get(), &UI_SongEntry::OnClick_Play);
  bind(btn_ads.Get(), &UI_SongEntry::OnClick_ads);
  bind(btn_remove.Get(), &UI_SongEntry::OnClick_remove);
  // The buy button has no field of its own; it is taken to be the parent of the price label.
  if (text_price) {
    if (engine::GameObject* buy = text_price->GetGameObject().Parent()) bind(buy->GetComponent<engine::Button>(), &UI_SongEntry::OnClick_coin);
  }
}

// Safe to call again for another song: stars, score and the armed remove button are reset before
// the new data is applied.
void UI_SongEntry::Init(int indexSong_) {
  indexSong = indexSong_;
  engine::UiImage* stars[] = {img_star0.Get(), img_star1.Get(), img_star2.Get()};
  for (engine::UiImage* star : stars) {
    if (star) star->GetGameObject().SetActive(false);
  }
  if (text_score) text_score->SetText("0");
  if (const ClassSongResult* result = SongResults::Of(indexSong)) {
    if (text_score) text_score->SetText(engine::Concat(result->bestscore));
    // A rating outside 1 to 3 lights no stars, which also keeps the loop inside the array.
    if (result->star >= 1 && result->star <= 3) {
      for (int i = 0; i < result->star; ++i) {
        if (stars[i]) stars[i]->GetGameObject().SetActive(true);
      }
    }
  }
  // A song of the player's own supplies its own display name; otherwise the index is checked
  // against the catalogue, and one outside it gives empty texts.
  const MySong* mine = MySongs::AtIndex(indexSong);
  const std::string name = mine ? MySongs::DisplayName(*mine)
                           : indexSong >= 0 && indexSong < GameData::SongCount() ? GameData::SongNameList[static_cast<size_t>(indexSong)]
                                                                                 : "";
  const auto [title, artist] = SplitName(name);
  if (text_song) text_song->SetText(title);
  if (text_singer) text_singer->SetText(artist);
  removeArmed_ = false;
  if (btn_remove) btn_remove->GetGameObject().SetActive(mine != nullptr && main);
  if (text_remove) text_remove->SetText("REMOVE");
  UpdateLock();
}

float UI_SongEntry::RemainingNow() const {
  return RemainingSeconds(lockvalue, GameData::userData ? GameData::userData->accCreatedTime : 0, LocalClock::Now());
}

void UI_SongEntry::UnlockByTime() {
  // Set below zero before anything else, so Update stops counting and does not unlock a second
  // time.
  countDownToUnLock = -1;
  if (GameData::userData) GameData::userData->Unlock(indexSong);
  GameData::Save();
  UpdateLock();
  if (unlockFlash) unlockFlash->Play();
}

void UI_SongEntry::ShowPlay() {
  if (!btn_play) return;
  btn_play->GetGameObject().SetActive(true);
  // Rewound before playing, so the button pops in each time UpdateLock shows it.
  if (auto* pop = btn_play->GetGameObject().GetComponent<engine::ScaleTween>()) {
    pop->ResetToBeginning();
    pop->PlayForward();
  }
}

// A label that sits on a control of its own (the price on the buy button, the countdown on
// its plate) is shown and hidden with that control.
static engine::GameObject* ControlOf(engine::Label* label, const engine::GameObject& entry) {
  if (!label) return nullptr;
  engine::GameObject* parent = label->GetGameObject().Parent();
  // When the label hangs directly on the row, its parent is the row itself; hiding that would hide
  // the whole song, so the label's own object is used.
  return parent && parent != &entry ? parent : &label->GetGameObject();
}

// Hides all four controls first and then shows at most one, so nothing remains from the previous
// state. Call it after any change to the song's lock. Without user data the value is 0, and the
// song counts as playable.
void UI_SongEntry::UpdateLock() {
  if (engine::GameObject* buy = ControlOf(text_price.Get(), GetGameObject())) buy->SetActive(false);
  if (btn_ads) btn_ads->GetGameObject().SetActive(false);
  if (btn_play) btn_play->GetGameObject().SetActive(false);
  if (engine::GameObject* timer = ControlOf(text_Time.Get(), GetGameObject())) timer->SetActive(false);
  lockvalue = GameData::userData ? GameData::userData->CheckUnlock(indexSong) : 0;
  switch (LockViewOf(lockvalue)) {
    case SongLockView::Play: ShowPlay(); break;
    case SongLockView::Video:
      if (btn_ads) btn_ads->GetGameObject().SetActive(true);
      break;
    case SongLockView::Price:
      if (text_price) {
        ControlOf(text_price.Get(), GetGameObject())->SetActive(true);
        text_price->SetText(engine::Concat(lockvalue, "x"));
      }
      break;
    case SongLockView::Countdown: {
      countDownToUnLock = RemainingNow();
      display_CountDown = engine::SaturatingInt(countDownToUnLock);
      if (text_Time) ControlOf(text_Time.Get(), GetGameObject())->SetActive(true);
      RereshUnlockTimeDisplay();
      // At exactly 0 the per-frame countdown (which runs only above 0) would never finish it.
      if (countDownToUnLock <= 0) UnlockByTime();
      break;
    }
    case SongLockView::None: break;
  }
}

void UI_SongEntry::RereshUnlockTimeDisplay() {
  if (!text_Time) return;
  text_Time->SetText(engine::Concat(
      "Unlock in\n", MyUtils::ConvertSecondToString(engine::SaturatingInt(countDownToUnLock), TIME_FORMAT::SHORT_SMART)));
}

void UI_SongEntry::Update() {
  if (countDownToUnLock > 0) {
    // Recomputed from the clock instead of subtracting frame times, so time during which the row
    // was not updated still counts.
    countDownToUnLock = RemainingNow();
    // The text is rebuilt only when the whole second changes, not on each frame.
    if (engine::SaturatingInt(countDownToUnLock) != display_CountDown) {
      display_CountDown = engine::SaturatingInt(countDownToUnLock);
      RereshUnlockTimeDisplay();
    }
    if (countDownToUnLock <= 0) UnlockByTime();
  }
  // -1 marks an impression already reported; this row then reports no more.
  if (timeImpresion == -1 || !text_song) return;
  const engine::CanvasRect rect = engine::RectTransform::Of(text_song->GetGameObject()).CanvasRectangle();
  const float top = rect.y;
  const float bottom = rect.y + rect.height;
  // The canvas's y grows downward: "highest on screen" is the smallest y.
  if (bottom < 0 || top > 1334.0f) {
    // Leaving the visible range starts the count over. A row seen for 1.5 s, scrolled away and
    // brought back needs more than 2 s again.
    timeImpresion = 0;
    return;
  }
  timeImpresion += static_cast<float>(engine::Time::deltaTime());
  if (timeImpresion > 2) {
    if (AnalyticsHooks* analytics = GetWorld().Services().Find<AnalyticsHooks>()) analytics->song_impression(indexSong);
    engine::Log::Info("song_impression:", indexSong);
    timeImpresion = -1;
  }
}

void UI_SongEntry::OnClick_Play() {
  engine::Log::Info("PlayFromMain: ", indexSong);
  if (Canvas_Main* screen = main.Get()) screen->PlayFromMain(indexSong);
  SoundManager::Play_btn_click();
}

void UI_SongEntry::OnClick_remove() {
  SoundManager::Play_btn_click();
  // The first press only arms the button and changes its caption; the second removes the song.
  // Init disarms it.
  if (!removeArmed_) {
    removeArmed_ = true;
    if (text_remove) text_remove->SetText("SURE?");
    return;
  }
  if (Canvas_Main* screen = main.Get()) screen->RemoveMySong(indexSong);
}

void UI_SongEntry::OnClick_coin() {
  UserData* user = GameData::userData.get();
  if (!user) return;
  // The price is read afresh from the user data, not from the lockvalue stored at the last
  // UpdateLock.
  const int price = user->CheckUnlock(indexSong);
  // An exact balance is enough: 50 stars buy a song priced at 50 and leave 0.
  if (user->coin < price) {
    if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify({}, "Not enough star!!!");
  } else {
    engine::Log::Info("OnClick_coin: ", price);
    engine::Log::Info("GameData.userData.coin: ", user->coin);
    // The payment and the unlock both happen before the single Save, so they are stored together.
    user->coin -= price;
    user->Unlock(indexSong);
    GameData::Save();
    if (Canvas_Main* screen = main.Get()) screen->RefreshUI();
    if (CanvasManager* manager = CanvasManager::Instance()) {
      // Stars may be spent on a suggestion of the result screen, so a visible Canvas_End is told
      // to animate its star display as well.
      for (const auto& menu : manager->listMenu) {
        auto* end = dynamic_cast<Canvas_End*>(menu.Get());
        if (end && end->GetGameObject().ActiveInHierarchy()) end->AnimStar();
      }
    }
    UpdateLock();
    if (unlockFlash) unlockFlash->Play();
  }
  SoundManager::Play_btn_click();
}

void UI_SongEntry::OnClick_ads() {
  engine::Ref<UI_SongEntry> self(this);
  AdCalls::ShowVideoAds(
      *this, indexSong, main ? Item_Source::Songlist : Item_Source::Suggestion, Orbrook::Utils::RewardType::UnlockSong,
      [self] {
        if (UI_SongEntry* entry = self.Get()) entry->Ads_succeed();
      },
      [self] {
        if (UI_SongEntry* entry = self.Get()) entry->Ads_failed();
      });
  SoundManager::Play_btn_click();
}

void UI_SongEntry::Ads_succeed() {
  // The reward is granted here and not at the press, so a failed video leaves the lock as it was.
  if (GameData::userData) GameData::userData->Unlock(indexSong);
  GameData::Save();
  UpdateLock();
  if (unlockFlash) unlockFlash->Play();
}

void UI_SongEntry::Ads_failed() {
  if (ScoreEffect* effect = ScoreEffect::Instance(); effect && !AdCalls::LastFailureClosedByPlayer(*this)) {
    effect->Spawn_notify({}, "Video ads isn't available!");
  }
}
