/*
 * Builds a grid of ball skins from a template and turns clicks, star purchases and video rewards
 * into changes of the saved user data. Init creates the entries once; later calls only refresh the
 * star count and select the picked ball again. Selection runs through OnClick_Ball, which redraws
 * the entries and reads the ball's value in listBallUnlocked: 0 is owned, -1 is unlocked by video,
 * a positive number is the price in stars. Both ways of getting a ball end in Own, which marks it
 * owned, saves and selects it.
 */
#include "screens/UnlockFlash.h"
#include "screens/UI_BallShop.h"

#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiInput.h"
#include "game/BallSkins.h"
#include "game/GameData.h"
#include "screens/AdCalls.h"
#include "screens/CanvasManager.h"
#include "screens/Canvas_Main.h"
#include "screens/ScoreEffect.h"

void UI_BallShop::Start() {
  if (pf_ball) pf_ball->SetActive(false);
}

void UI_BallShop::Init() {
  if (!init) {
    init = true;
    Clear();
    if (pf_ball) pf_ball->SetActive(false);
    for (int i = 0; i < static_cast<int>(GameData::ballPrice.size()) && pf_ball; ++i) {
      engine::GameObject* parent = scrollView_container ? &scrollView_container->GetGameObject() : &GetGameObject();
      engine::GameObject& copy = GetWorld().Instantiate(*pf_ball, parent);
      copy.SetName(engine::Concat("Ball", i));
      auto* entry = copy.GetComponent<UI_BallShop_Entry>();
      if (!entry) continue;
      entry->Init(i);
      if (entry->btn) {
        entry->btn->RemoveAllListeners();
        // The listener keeps a Ref and its own copy of the index, so a click that comes after the
        // shop is gone does nothing.
        entry->btn->AddListener([self = engine::Ref<UI_BallShop>(this), i] {
          if (UI_BallShop* shop = self.Get()) shop->OnClick_Ball(i);
        });
      }
      copy.SetActive(true);
      list.emplace_back(entry);
    }
    // Place the cells now, so they can be clicked before they are first drawn (headless).
    if (scrollView_container) {
      if (auto* grid = scrollView_container->GetGameObject().GetComponent<engine::GridLayout>()) grid->Rebuild();
    }
  }
  // From here on the code runs at each Init, because the stars and the picked ball can change
  // between visits.
  RefreshStar();
  const int picked = GameData::userData ? GameData::userData->indexBallPick : 0;
  // Selecting through the click path also fills the large picture and sets the price and video
  // buttons.
  OnClick_Ball(picked);
  if (auto* canvas = GetGameObject().GetComponent<engine::Canvas>(); canvas && picked >= 0 &&
                                                                      picked < static_cast<int>(list.size())) {
    if (UI_BallShop_Entry* entry = list[static_cast<size_t>(picked)].Get()) canvas->Focus().startAt = &entry->GetGameObject();
  }
}

void UI_BallShop::Awake() {
  MonoUIMenu::Awake();
  if (engine::App* app = engine::App::Current()) {
    backHandler_ = engine::UiInput::Of(*app).AddBackHandler([ref = engine::Ref<UI_BallShop>(this)] {
      UI_BallShop* self = ref.Get();
      // Answers false while the shop is hidden, leaving the back press to others.
      if (!self || !self->GetGameObject().ActiveInHierarchy()) return false;
      self->OnClick_back();
      return true;
    });
  }
}

void UI_BallShop::OnDestroy() {
  if (engine::App* app = engine::App::Current(); app && backHandler_) engine::UiInput::Of(*app).RemoveBackHandler(backHandler_);
}

void UI_BallShop::Clear() {
  for (const auto& entry : list) {
    if (UI_BallShop_Entry* e = entry.Get()) GetWorld().Destroy(e->GetGameObject());
  }
  list.clear();
}

void UI_BallShop::RefreshStar() {
  if (txt_star && GameData::userData) txt_star->SetText(engine::Concat(GameData::userData->coin));
}

// Gives 0 for missing data or a bad index too, the same as an owned ball, so a caller that acts on
// 0 must check the range itself, as OnClick_Ball and Own do.
int UI_BallShop::StateOf(int i) const {
  const UserData* user = GameData::userData.get();
  if (!user || i < 0 || i >= static_cast<int>(user->listBallUnlocked.size())) return 0;
  return user->listBallUnlocked[static_cast<size_t>(i)];
}

void UI_BallShop::OnClick_Ball(int i) {
  UserData* user = GameData::userData.get();
  if (!user || i < 0 || i >= static_cast<int>(user->listBallUnlocked.size())) {
    engine::Log::Warning("Ball shop: no ball ", i);
    return;
  }
  // The coin and video buttons carry no index of their own; they act on this one.
  indexFocus = i;
  // Refresh must come before Set_Focus: it takes the focus frame off the previous ball and makes
  // every entry clickable again, and would wipe the new focus if it ran second.
  for (const auto& entry : list) {
    if (UI_BallShop_Entry* e = entry.Get()) e->Refresh();
  }
  if (i < static_cast<int>(list.size())) {
    if (UI_BallShop_Entry* e = list[static_cast<size_t>(i)].Get()) e->Set_Focus();
  }
  if (img_ball) {
    img_ball->sprite = BallSkins::Picture(i);
    if (auto* scale = img_ball->GetGameObject().GetComponent<engine::ScaleTween>()) {
      scale->ResetToBeginning();
      scale->PlayForward();
    }
    if (auto* alpha = img_ball->GetGameObject().GetComponent<engine::AlphaTween>()) {
      alpha->ResetToBeginning();
      alpha->PlayForward();
    }
  }
  // Both buttons are hidden first, so at most one shows for the new ball and an owned ball shows
  // neither.
  if (btn_ads) btn_ads->GetGameObject().SetActive(false);
  if (btn_coin) btn_coin->GetGameObject().SetActive(false);
  const int state = StateOf(i);
  // Value -1 shows the video button, 0 picks the ball and saves, and 50 shows the coin button with
  // "50x". Looking at a locked ball leaves indexBallPick as it was.
  if (state == -1) {
    if (btn_ads) btn_ads->GetGameObject().SetActive(true);
  } else if (state <= 0) {
    user->indexBallPick = i;
    GameData::Save();
  } else {
    if (btn_coin) btn_coin->GetGameObject().SetActive(true);
    if (txt_price) txt_price->SetText(engine::Concat(state, "x"));
  }
  SoundManager::Play_btn_click();
}

void UI_BallShop::Own(int i) {
  UserData* user = GameData::userData.get();
  if (!user || i < 0 || i >= static_cast<int>(user->listBallUnlocked.size())) return;
  // The 0 has to be written before OnClick_Ball below, which reads it back and then treats the
  // ball as owned.
  user->listBallUnlocked[static_cast<size_t>(i)] = 0;
  user->indexBallPick = i;
  GameData::Save();
  OnClick_Ball(i);
  if (unlockFlash) unlockFlash->Play();
}

void UI_BallShop::OnClick_coin() {
  UserData* user = GameData::userData.get();
  if (!user) return;
  const int price = StateOf(indexFocus);
  // At a price of 50, a player with 30 stars gets the notice and loses nothing, while one with 80
  // keeps 30.
  if (user->coin < price) {
    if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify({}, "Not enough star!!!");
  } else {
    // Paid before Own, whose save then stores the lower star count together with the unlocked
    // ball.
    user->coin -= price;
    RefreshStar();
    Own(indexFocus);
  }
  SoundManager::Play_btn_click();
}

void UI_BallShop::OnClick_ads() {
  // The callbacks hold a Ref instead of a plain pointer, so an outcome that arrives after the shop
  // is destroyed is dropped.
  engine::Ref<UI_BallShop> self(this);
  AdCalls::ShowVideoAds(
      *this, indexFocus, Item_Source::shop, Orbrook::Utils::RewardType::UnlockBall,
      [self] {
        if (UI_BallShop* shop = self.Get()) shop->Ads_succeed();
      },
      [self] {
        if (UI_BallShop* shop = self.Get()) shop->Ads_failed();
      });
  SoundManager::Play_btn_click();
}

void UI_BallShop::Ads_succeed() { Own(indexFocus); }

void UI_BallShop::Ads_failed() {
  // A player who closed the video is not told that none was available.
  if (ScoreEffect* effect = ScoreEffect::Instance(); effect && !AdCalls::LastFailureClosedByPlayer(*this)) {
    effect->Spawn_notify({}, "Video ads isn't available!");
  }
}

void UI_BallShop::OnClick_back() {
  if (CanvasManager* manager = CanvasManager::Instance()) {
    manager->Close(UIType::BallShop, false);
    manager->Show(UIType::Main, false);
    if (auto* main = manager->Get<Canvas_Main>(UIType::Main)) main->RefreshUI();
  }
  SoundManager::Play_btn_click();
}
