#pragma once
// --song N (or mine:N, the N-th of My songs) and --autoplay: opens the song as soon as the game scene is up (instead of waiting
// on the main screen) and, with --autoplay, lets the bot play it through pointer events.
// When the run is over it prints the run's one-line summary and, headless, ends the
// program (exit 0; 1 when the song could not be loaded). The perfect bot declines a revive
// offer; the human bot takes it, as a player would: it taps Continue, watches the video to
// its end and closes it (an interstitial shown instead, once it can be closed), all through
// pointer events, and plays on from the checkpoint when the video paid.
//
// --replay FILE: watches the recorded run instead (its song, seed and input; no bot), with
// the same summary line as the run it repeats; a revive is declined where the recorded
// run's driver declined it.
#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/Replay.h"
#include "gameplay/AutoplayBot.h"

class RunReport;

namespace app {

struct AutoplayConfig {
  std::optional<int> song;
  std::optional<int> mySong;  // --song mine:N: the N-th of My songs
  bool autoplay = false;
  BotKind bot = BotKind::Perfect;
  std::shared_ptr<const Replay> replay;
  bool quitWhenOver = false;
};

// The part of a run spent playing: from the end of the song's loading to its result.
struct PlayTiming {
  bool measured = false;
  double gameSeconds = 0;  // of unscaled (simulated, headless) time
  double wallSeconds = 0;  // of the machine's clock
};

class AutoplayDriver : public engine::Component {
 public:
  // Set by main before the scenes are built.
  static inline AutoplayConfig config;
  // Filled when the run ends, for main's summary.
  static inline PlayTiming played;
  [[nodiscard]] static bool Wanted() { return config.song.has_value() || config.mySong.has_value() || config.autoplay || config.replay; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Finish(int exitCode);
  void TakeReviveOffer();
  // Presses and releases a second finger on the centre of `object` (the bot's drag keeps
  // the first).
  void Tap(engine::GameObject& object);
  RunReport* report_ = nullptr;
  bool asked_ = false;
  bool started_ = false;
  double startedAt_ = 0;      // unscaled time the playing began
  double startedWall_ = 0;    // the machine's clock then
  bool done_ = false;
  int frames_ = 0;
  bool reviving_ = false;   // the bot has tapped Continue
  bool offerOpen_ = false;  // the revive offer is up
  double waitUntil_ = -1;  // unscaled time of the bot's next tap, as a player's reaction
};

}  // namespace app
