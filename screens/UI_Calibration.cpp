/*
 * Measures how late the player taps against a click track and stores the result as the audio
 * offset. Begin clears the run and starts the metronome; the key and pointer handlers pass Tap the
 * time at which each event happened, and Tap files the error under its click. Update follows the
 * clock, calls Finish once after the last click and redraws the dots, the status and the ball. The
 * metronome runs on after Finish, so the ball keeps bouncing while the offset is adjusted, until
 * Close stops it.
 */
#include "screens/UI_Calibration.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInput.h"
#include "game/PlayerSettings.h"
#include "screens/CalibrationRules.h"
#include "screens/UiKit.h"

namespace {

// Above the UI's own handlers: a tap is timed before a widget can take it.
constexpr int kTapPriority = engine::UiInput::kPointerPriority + 100;

// Climbs through the parents because the graphic hit may be a label or picture inside a button.
// Hitting nothing counts as no button.
bool OnAButton(engine::Graphic* hit) {
  for (engine::GameObject* o = hit ? &hit->GetGameObject() : nullptr; o; o = o->Parent()) {
    if (o->GetComponent<engine::Button>()) return true;
  }
  return false;
}

}  // namespace

void UI_Calibration::Awake() {
  engine::App* app = engine::App::Current();
  if (!app) return;
  engine::Input& input = app->GetInput();
  const engine::Ref<UI_Calibration> self(this);
  // The handlers stay registered while the panel is closed, so each one checks IsOpen before it
  // acts.
  keyHandler_ = input.AddKeyHandler(kTapPriority, [self](const engine::KeyEvent& e) {
    UI_Calibration* c = self.Get();
    return c && c->OnKey(e);
  });
  pointerHandler_ = input.AddPointerHandler(kTapPriority, [self](const engine::PointerEvent& e) {
    UI_Calibration* c = self.Get();
    return c && c->OnPointer(e);
  });
  backHandler_ = engine::UiInput::Of(*app).AddBackHandler([self] {
    UI_Calibration* c = self.Get();
    if (!c || !c->IsOpen()) return false;
    c->OnClick_Done();
    return true;
  });
}

void UI_Calibration::OnDestroy() {
  metronome_.Stop();
  engine::App* app = engine::App::Current();
  if (!app) return;
  app->GetInput().RemoveHandler(keyHandler_);
  app->GetInput().RemoveHandler(pointerHandler_);
  engine::UiInput::Of(*app).RemoveBackHandler(backHandler_);
}

bool UI_Calibration::IsOpen() const { return container && container->ActiveSelf(); }

void UI_Calibration::Open() {
  if (container) container->SetActive(true);
  Begin();
}

void UI_Calibration::Close() {
  metronome_.Stop();
  if (container) container->SetActive(false);
  if (onClosed) onClosed();
}

void UI_Calibration::Begin() {
  // An empty slot means no tap yet, which is different from an error of 0, a tap exactly on the
  // click.
  errors_.assign(kBeats, std::nullopt);
  result_.reset();
  finished_ = false;
  metronome_.Start();
  ShowOffset();
  ShowProgress(0);
}

void UI_Calibration::OnClick_Again() {
  SoundManager::Play_btn_click();
  Begin();
}

void UI_Calibration::OnClick_Done() {
  SoundManager::Play_btn_click();
  Close();
}

void UI_Calibration::OnClick_Minus() {
  SoundManager::Play_btn_click();
  NudgeOffset(-PlayerSettings::kOffsetStepMs);
}

void UI_Calibration::OnClick_Plus() {
  SoundManager::Play_btn_click();
  NudgeOffset(PlayerSettings::kOffsetStepMs);
}

void UI_Calibration::NudgeOffset(int milliseconds) {
  PlayerSettings settings;
  settings.SetAudioOffsetMs(settings.AudioOffsetMs() + milliseconds);
  // Reads the setting back, so the label shows the stored value and not the requested one.
  ShowOffset();
}

std::string UI_Calibration::OffsetText(int milliseconds) {
  return engine::Concat(milliseconds > 0 ? "+" : "", milliseconds, " ms");
}

void UI_Calibration::ShowOffset() {
  if (txt_offset) txt_offset->SetText(OffsetText(PlayerSettings().AudioOffsetMs()));
}

// An event 0.02 s old handled at 3.05 s counts as 3.03 s. A negative age is taken as 0, so no tap
// lands in the future.
double UI_Calibration::TrackTimeOf(double eventAge) const { return metronome_.Time() - std::max(0.0, eventAge); }

bool UI_Calibration::OnKey(const engine::KeyEvent& event) {
  // Escape is left for the back handler, and auto-repeat is refused so that a held key makes one
  // tap.
  if (!IsOpen() || !event.down || event.repeat || event.key == engine::Key::Escape) return false;
  Tap(TrackTimeOf(event.age));
  return true;
}

bool UI_Calibration::OnPointer(const engine::PointerEvent& event) {
  if (!IsOpen() || event.phase != engine::PointerPhase::Down) return false;
  engine::App* app = engine::App::Current();
  // Pressing a button of the panel must not count as a tap.
  if (app && OnAButton(engine::UiInput::Of(*app).Raycast(event.position))) return false;
  Tap(TrackTimeOf(event.age));
  return false;  // the panel itself still takes the press, so nothing below sees it
}

void UI_Calibration::Tap(double metronomeTime) {
  if (finished_ || !metronome_.Running()) return;
  // A tap at 3.05 s is nearest to click 5, at 3.0 s; less the four count-in clicks it is measured
  // click 1, and its error is 0.05 s.
  const int beat = CalibrationRules::NearestBeat(metronomeTime, kBeatSeconds) - kCountIn;
  if (beat < 0 || beat >= kBeats || errors_[static_cast<size_t>(beat)]) return;  // count-in, after, or a second tap
  errors_[static_cast<size_t>(beat)] = CalibrationRules::TapError(metronomeTime, kBeatSeconds);
}

int UI_Calibration::TapCount() const {
  int n = 0;
  for (const auto& e : errors_) n += e ? 1 : 0;
  return n;
}

void UI_Calibration::Finish() {
  // From here Tap ignores input and Update does not call Finish again.
  finished_ = true;
  std::vector<double> taps;
  for (const auto& e : errors_) {
    if (e) taps.push_back(*e);
  }
  // No result comes back when there are too few usable taps; the stored offset then stays as it
  // was.
  result_ = CalibrationRules::OffsetMs(taps, kFewestTaps);
  if (result_) {
    const int kept = PlayerSettings().SetAudioOffsetMs(*result_);
    engine::Log::Info("Calibration: ", taps.size(), " taps, audio offset ", kept, " ms");
    if (txt_status) txt_status->SetText("Your audio offset");
  } else {
    engine::Log::Info("Calibration: ", taps.size(), " taps on the beat, too few to judge by");
    if (txt_status) txt_status->SetText("Too few taps on the beat. Try again!");
  }
  ShowOffset();
}

void UI_Calibration::ShowProgress(double now) {
  const int beat = CalibrationRules::NearestBeat(now, kBeatSeconds);
  if (!finished_ && txt_status) {
    // The count-in text ends half a beat before the first measured click, at 2.1 s, when a tap
    // would already be nearest to that click.
    if (now < (kCountIn - 0.5) * kBeatSeconds) {
      txt_status->SetText(engine::Concat("Get ready... ", std::max(1, kCountIn - beat)));
    } else {
      txt_status->SetText(engine::Concat("Tap on each click: ", std::clamp(beat - kCountIn + 1, 1, kBeats), " / ", kBeats));
    }
  }
  for (size_t i = 0; i < dots.size() && i < errors_.size(); ++i) {
    if (!dots[i]) continue;
    // A click counts as passed half a beat after it sounds, 2.7 s for the first. Gold is tapped,
    // muted is missed, and faint white is still to come.
    const bool passed = now > (static_cast<double>(i) + kCountIn + 0.5) * kBeatSeconds;
    dots[i]->color = errors_[i] ? screens::kit::kGold : passed ? screens::kit::kMuted : screens::kit::kWhite.WithAlpha(0.45f);
  }
}

void UI_Calibration::Update() {
  if (!IsOpen() || !metronome_.Running()) return;
  const double now = metronome_.Time();
  // The last click sounds at 11.4 s and the run ends at 11.7 s, which leaves half a beat for a
  // late tap.
  if (!finished_ && now >= (kCountIn + kBeats - 0.5) * kBeatSeconds) Finish();
  ShowProgress(now);
  if (ball) {
    // The ball touches the floor when the click is heard, by the offset as it stands.
    const double heard = now - PlayerSettings().AudioOffsetSeconds();
    // Subtracting the floor keeps the phase from 0 up to 1 even when heard is negative, as it is
    // at the start with a positive offset.
    const double phase = heard / kBeatSeconds - std::floor(heard / kBeatSeconds);
    // The parabola is 0 on the click and 1 halfway between two, so the ball peaks at bounceHeight
    // 0.3 s after landing.
    const auto height = static_cast<float>(4 * phase * (1 - phase)) * bounceHeight;
    ball->anchoredPosition.y = floorY - height;
  }
}
