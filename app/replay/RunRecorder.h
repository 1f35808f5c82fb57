#pragma once
// Records every run of the game scene and plays replays back, watching the game's state at
// the end of every frame:
//
//   a load begins (LoadToPlay): the run begins: a new run seed, and what the court carries
//     over is noted (watching: the replay's seed, and its court put back);
//   the court is ready (Tutorial): the input tape and the song clock start recording
//     (watching: start playing back, from the same step phase);
//   the result screen opens (End): the run is kept in the replay store (watching: ends).
//
// A load that fails abandons the run. While a replay plays, live input is ignored, except
// Escape (or a pad's B), which stops watching and goes back to the main screen.
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include "engine/core/SerialJobs.h"
#include "engine/core/TapePlayer.h"
#include "engine/core/TapeRecorder.h"
#include "engine/scene/Component.h"
#include "game/GameControl.h"
#include "game/Replay.h"
#include "game/ReplayStore.h"
#include "game/RunReplays.h"

namespace app {

class ReplayMusicChannel;

class RunRecorder : public engine::Component, public RunReplays {
 public:
  // Who plays the recorded runs: "player", or the autoplay bot's kind, whose driver also
  // declines every revive offer.
  std::string player = "player";
  bool declinesRevive = false;

  [[nodiscard]] bool Watching() const override { return watching_; }
  [[nodiscard]] bool HasLastRun() const override { return lastRun_.has_value(); }
  std::string WatchLastRun() override;
  std::string Watch(Replay replay) override;

  // The last run kept in this scene, and its file (empty when it could not be written).
  [[nodiscard]] const std::optional<Replay>& LastRun() const { return lastRun_; }
  // Waits for the run's file to be written.
  [[nodiscard]] const std::filesystem::path& LastRunFile();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  enum class Mode { Idle, Recording, Watching };
  using State = GameControl::GameState;

  void AtFrameEnd();
  void BeginRun();
  void CourtReady();
  void EndRun();
  void Abandon();
  void StopWatching();
  [[nodiscard]] ReplayMusicChannel* SongClock() const;
  // The file the last run went to, once written; `wait` blocks until it is.
  void TakeSavedRun(bool wait);

  std::optional<engine::TapeRecorder> tape_;
  std::optional<engine::TapePlayer> playback_;
  Mode mode_ = Mode::Idle;
  bool watching_ = false;
  bool taping_ = false;            // the court is ready and the tape runs
  std::optional<State> last_;      // the state seen at the last frame's end
  std::optional<Replay> pending_;  // the replay the next load plays
  Replay run_;                     // the run being recorded or watched
  std::optional<Replay> lastRun_;
  std::filesystem::path lastRunFile_;
  std::shared_future<ReplayStore::Saved> pendingSave_;  // the last run's save, until taken
  int hook_ = 0;
  engine::SerialJobs saves_;  // last, so destroyed first: its saves finish before the rest goes
};

}  // namespace app
