/*
 * Shows a run's life, score and tutorial, and handles its pausing. Escape and the pad's Start
 * button go through TogglePause, the pause button through OnClick_Pause, and a lost focus through
 * OnApplicationPause; to pause, they all end in PauseRun. That method saves the time scale, pauses
 * the music, stops time and opens the panel, whose active state tells the other methods that the
 * run is paused.
 */
#include "screens/Canvas_Play.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiInput.h"
#include "game/BallSkins.h"
#include "game/GameData.h"
#include "game/ScoreCount.h"
#include "game/PlayerSettings.h"
#include "screens/CanvasManager.h"
#include "screens/SceneLoads.h"

void Canvas_Play::Awake() {
  MonoUIMenu::Awake();
  // Escape pauses a run and resumes a paused one.
  if (engine::App* app = engine::App::Current()) {
    // The handler is kept by the app's input, so it holds a Ref, and OnDestroy takes it out again
    // by the stored id.
    backHandler_ = engine::UiInput::Of(*app).AddBackHandler([ref = engine::Ref<Canvas_Play>(this)] {
      Canvas_Play* self = ref.Get();
      return self && self->TogglePause();
    });
  }
}

// Returns true when it paused, resumed or reopened the panel, and false when the press had no use
// here, such as under the result screen.
bool Canvas_Play::TogglePause() {
  if (!GetGameObject().ActiveInHierarchy() || !ui_Pause) return false;
  if (ui_Pause->GetGameObject().ActiveSelf()) {
    // During the resume countdown it goes back to the panel, as pausing again does.
    if (ui_Pause->CountingDown()) {
      ui_Pause->ShowPanel();
    } else {
      ui_Pause->OnClick_NO();
    }
  } else if (CoveredByAnotherScreen()) {
    return false;
  } else {
    OnClick_Pause();
  }
  return true;
}

void Canvas_Play::Update() {
  engine::App* app = engine::App::Current();
  if (app && app->GetInput().GetPadButtonDown(engine::PadButton::Start)) (void)TogglePause();
}

// The revive offer and the result screen are drawn over the play screen, and so would be its
// pause panel: a pause under them would stop their countdown and sequences out of sight.
bool Canvas_Play::CoveredByAnotherScreen() {
  const CanvasManager* manager = CanvasManager::Instance();
  // Without a manager no screen counts as covering, so pausing stays possible.
  if (!manager) return false;
  for (const auto& menu : manager->listMenu) {
    const MonoUIMenu* screen = menu.Get();
    if (screen && (screen->UI_Type == UIType::Revive || screen->UI_Type == UIType::End) &&
        screen->GetGameObject().ActiveInHierarchy()) {
      return true;
    }
  }
  return false;
}

void Canvas_Play::OnDestroy() {
  if (engine::App* app = engine::App::Current(); app && backHandler_) engine::UiInput::Of(*app).RemoveBackHandler(backHandler_);
}

void Canvas_Play::Init() {
  if (img_ball && GameData::userData) img_ball->sprite = BallSkins::Picture(GameData::userData->indexBallPick);
  AnimShow();
}

void Canvas_Play::SetLife(int value) {
  if (txt_life) txt_life->SetText(engine::Concat(std::max(value, 0), "x"));
}

void Canvas_Play::DisplayScore(std::uint32_t value) {
  scoreCur = value;
  if (txt_score) txt_score->SetText(engine::Concat(value));
  if (GetGameObject().ActiveInHierarchy()) StartRoutine(CountScore());
}

// Every DisplayScore call on an active screen starts a count, and overlapping ones share
// scoreDisplay. Each tests it on waking, so they all end once it equals scoreCur.
engine::Routine Canvas_Play::CountScore() {
  while (scoreDisplay != scoreCur) {
    scoreDisplay = ScoreCount::Step(scoreDisplay, scoreCur);
    if (txt_score) txt_score->SetText(engine::Concat(scoreDisplay));
    co_await engine::EndOfFrame{};
  }
}

void Canvas_Play::ShowTutorial() {
  if (!twA_tutorial) return;
  twA_tutorial->GetGameObject().SetActive(true);
  // The tween is put at its end and played backwards, the reverse of what HideTutorial does.
  twA_tutorial->SetFraction(1);
  twA_tutorial->PlayReverse();
  if (anim_tutorial) anim_tutorial->Play();
}

void Canvas_Play::HideTutorial() {
  if (anim_tutorial) anim_tutorial->Stop();
  if (!twA_tutorial) return;
  twA_tutorial->PlayForward();
  // Switched off only after the tween's duration, or its forward run would not be seen.
  Invoke("DisableTutorial", twA_tutorial->duration, [this] { DisableTutorial(); });
}

void Canvas_Play::DisableTutorial() {
  if (twA_tutorial) twA_tutorial->GetGameObject().SetActive(false);
}

void Canvas_Play::OnClick_Pause() {
  SoundManager::Play_btn_click();
  PauseRun();
}

void Canvas_Play::PauseRun() {
  if (ui_Pause && ui_Pause->GetGameObject().ActiveSelf()) {
    // Already paused (the time scale is 0 now, not the one to go back to).
    if (ui_Pause->CountingDown()) ui_Pause->ShowPanel();
    return;
  }
  // Must be read before the scale is set to 0. A run at 1.2 saves 1.2; a second pass would save 0,
  // which the early return prevents.
  GameData::timeScaleBackup = static_cast<float>(engine::Time::timeScale());
  if (SoundManager* sound = SoundManager::Instance()) sound->PauseBGM(0, 0);
  engine::Time::SetTimeScale(0);
  if (ui_Pause) ui_Pause->GetGameObject().SetActive(true);
}

void Canvas_Play::OnApplicationPause(bool paused) {
  // Regaining focus does nothing, so the run stays paused until the player resumes it.
  if (!paused || !GetGameObject().ActiveInHierarchy() || CoveredByAnotherScreen()) return;
  if (!PlayerSettings().PauseOnFocusLoss()) return;
  engine::Log::Info("The window lost focus: the run pauses");
  PauseRun();
}

void Canvas_Play::OnClickReset() { screens::LoadScene(screens::kStartScene); }
