#pragma once
// Finds how late the player hears the game: a click at 100 BPM with a ball landing on each
// one. After four clicks to get ready, the player presses Space (or any key), clicks or
// touches the screen on each of 16 clicks; the audio offset is the median of how late the
// taps were, slips of more than 150 ms from the others left out. It is shown in ms and
// stored at once; - and + move it by 5 ms, and the ball, which lands where the offset says
// the click is heard, shows the difference. Taps are timed by when they happened, not by the
// frame that delivers them.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "screens/Metronome.h"

class UI_Calibration : public engine::Component {
 public:
  static constexpr double kBeatSeconds = 0.6;  // 100 BPM
  static constexpr int kCountIn = 4;
  static constexpr int kBeats = 16;
  static constexpr int kFewestTaps = kBeats / 2;

  engine::Ref<engine::GameObject> container;  // shown while open
  engine::Ref<engine::Label> txt_status;
  engine::Ref<engine::Label> txt_offset;
  engine::Ref<engine::RectTransform> ball;  // bounces on the floor line, pinned at its foot
  float floorY = 0;                         // the ball's anchored y on the floor
  float bounceHeight = 240;                 // reference pixels
  std::vector<engine::Ref<engine::UiImage>> dots;  // one per measured click
  std::function<void()> onClosed;

  UI_Calibration() = default;
  UI_Calibration(const UI_Calibration&) = default;

  void Open();
  void Close();
  void OnClick_Again();
  void OnClick_Minus();
  void OnClick_Plus();
  void OnClick_Done();

  // A tap heard at `metronomeTime` (seconds on the click track, click k at k × beat).
  void Tap(double metronomeTime);

  [[nodiscard]] bool IsOpen() const;
  [[nodiscard]] bool Finished() const { return finished_; }
  [[nodiscard]] int TapCount() const;
  // The heard time on the click track now (0 while closed).
  [[nodiscard]] double MetronomeTime() const { return metronome_.Time(); }
  // The offset the last measurement found (none before, or with too few taps).
  [[nodiscard]] std::optional<int> Result() const { return result_; }

  // "+40 ms", "0 ms", "-25 ms".
  [[nodiscard]] static std::string OffsetText(int milliseconds);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Begin();
  void Finish();
  void ShowOffset();
  void NudgeOffset(int milliseconds);
  void ShowProgress(double now);
  bool OnKey(const engine::KeyEvent& event);
  bool OnPointer(const engine::PointerEvent& event);
  // When an input event `eventAge` seconds old happened, on the click track.
  [[nodiscard]] double TrackTimeOf(double eventAge) const;

  Metronome metronome_{kBeatSeconds};
  std::vector<std::optional<double>> errors_;  // per measured click, seconds late
  std::optional<int> result_;
  bool finished_ = false;
  int keyHandler_ = 0;
  int pointerHandler_ = 0;
  int backHandler_ = 0;
};
