/*
 * Turns changes of the game's state into the start and end of recorded or watched runs.
 * AtFrameEnd, hooked to the Present phase, compares the state with the last one seen and calls
 * BeginRun, CourtReady, EndRun or Abandon. Watch leaves a replay in pending_, and finding it there
 * is what makes BeginRun start a watched run instead of a recorded one. The song clock and run_
 * serve both kinds, so mode_ decides what is done with them. A finished recording is saved by a
 * background job, whose result TakeSavedRun collects later.
 */
#include "app/replay/RunRecorder.h"

#include <chrono>
#include <cmath>
#include <future>
#include <memory>

#include "app/replay/ReplayCheck.h"
#include "app/replay/ReplayMusicChannel.h"
#include "engine/core/App.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameData.h"
#include "game/LocalClock.h"
#include "game/ReplayFile.h"
#include "game/ReplayStore.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/CourtCarryOver.h"
#include "screens/SceneLoads.h"

namespace app {
namespace {

std::int64_t UnixNow() { return static_cast<std::int64_t>(std::floor(LocalClock::Now() - LocalClock::kUnixEpoch)); }

std::uint32_t CourtScore() {
  const BallCreatorControl* spawner = BallCreatorControl::Instance();
  const BasketControl* basket = spawner ? spawner->basket.Get() : nullptr;
  return basket ? basket->scoreCur : 0;
}

// Escape, or a pad's B (back), as the player presses it while watching.
bool BackPressed(const engine::InputFrame& live) {
  for (const engine::KeyEvent& key : live.keys) {
    // Repeats of a held key do not count, so an Escape still held from before the playback does
    // not end it.
    if (key.key == engine::Key::Escape && key.down && !key.repeat) return true;
  }
  for (const engine::PadButtonEvent& button : live.padButtons) {
    if (button.button == engine::PadButton::B && button.down) return true;
  }
  return false;
}

}  // namespace

void RunRecorder::Awake() {
  // Without an App both stay empty, which is why later uses test tape_ and playback_ first.
  if (engine::App* app = engine::App::Current()) {
    tape_.emplace(*app);
    playback_.emplace(*app);
  }
}

void RunRecorder::OnEnable() {
  if (engine::App* app = engine::App::Current()) {
    hook_ = app->AddHook(engine::FramePhase::Present, [this] { AtFrameEnd(); });
  }
}

void RunRecorder::OnDisable() {
  // The hook's lambda holds this, so it must not outlive the enabled component; 0 stands for no
  // hook.
  if (engine::App* app = engine::App::Current(); app && hook_) app->RemoveHook(hook_);
  hook_ = 0;
}

void RunRecorder::OnDestroy() {
  // A run cut off by a scene load or the end of the program is not kept.
  if (mode_ != Mode::Idle) Abandon();
  GetWorld().Services().Withdraw<RunReplays>(this);
}

ReplayMusicChannel* RunRecorder::SongClock() const { return GetWorld().Services().Find<ReplayMusicChannel>(); }

void RunRecorder::AtFrameEnd() {
  const GameControl* game = GameControl::Instance();
  if (!game) return;
  const State state = game->stateCur;
  // last_ starts empty, so the first state seen counts as a change and is handled below.
  const std::optional<State> before = std::exchange(last_, state);
  if (state == before) {
    // Clearing taping_ makes this warning appear once per run, not at the end of each later frame.
    if (mode_ == Mode::Watching && taping_ && playback_ && !playback_->Playing() && state != State::End) {
      engine::Log::Warning("Replay: the recorded input ended before the run did; the run goes on without it");
      taping_ = false;
    }
    return;
  }
  switch (state) {
    case State::LoadToPlay:
      BeginRun();
      break;
    case State::Tutorial:
      // Only a Tutorial reached straight from loading starts the tape; entering it from another
      // state leaves a running tape alone.
      if (before == State::LoadToPlay) CourtReady();
      break;
    case State::End:
      EndRun();
      break;
    case State::Menu:
      // The song did not load (or the menu came back some other way): no run to keep.
      if (mode_ != Mode::Idle) Abandon();
      break;
    case State::Play:
    case State::Revive:
      break;
  }
}

void RunRecorder::BeginRun() {
  if (mode_ != Mode::Idle) Abandon();  // a new load replaced one still running
  engine::App* app = engine::App::Current();
  if (!app) return;
  ReplayMusicChannel* clock = SongClock();
  if (pending_) {
    // run_ takes the replay over and pending_ is emptied, so the load after this one is recorded
    // again.
    run_ = std::move(*pending_);
    pending_.reset();
    mode_ = Mode::Watching;
    watching_ = true;
    // Given the replay's seed here; the recording branch calls it without one and stores the seed
    // it returns.
    app->Seeds().BeginRun(run_.seed);
    if (!CourtCarryOver::Apply(run_.court)) {
      engine::Log::Warning("Replay: the recorded court state does not fit this court; the run starts from this one");
    }
    // Passed by value, so the clock uses up its own copy and run_ keeps the list.
    if (clock) clock->StartPlayback(run_.songClock);
    engine::Log::Info("Replay: watching a run of song ", run_.song, " (seed ", run_.seed, ", ", run_.tape.frames.size(),
                      " frames)");
    return;
  }
  mode_ = Mode::Recording;
  watching_ = false;
  run_ = Replay{};
  run_.seed = app->Seeds().BeginRun();
  run_.song = GameData::curSongIndex;
  run_.songFile = GameData::music_songfile;
  run_.player = player;
  run_.declinesRevive = declinesRevive;
  run_.court = CourtCarryOver::Capture();
  std::string error;
  if (!ContentDigestOf(run_.songFile, run_.content, error)) {
    engine::Log::Warning("Replay: the content of song ", run_.song, " cannot be read for its digest (", error, ")");
  }
  if (clock) clock->StartRecording();
  engine::Log::Info("Run seed: ", run_.seed);
}

void RunRecorder::CourtReady() {
  if (mode_ == Mode::Recording && tape_) {
    tape_->Start();
    taping_ = true;
  } else if (mode_ == Mode::Watching && playback_) {
    playback_->Start(run_.tape, [this](const engine::InputFrame& live) {
      if (BackPressed(live)) StopWatching();
    });
    taping_ = true;
  }
}

void RunRecorder::EndRun() {
  ReplayMusicChannel* clock = SongClock();
  if (mode_ == Mode::Watching) {
    // With a length of 900 frames and 880 played, the warning reports 20 frames left over.
    if (playback_ && playback_->Playing() && playback_->Played() < playback_->Length()) {
      engine::Log::Warning("Replay: the run ended ", playback_->Length() - playback_->Played(),
                           " frames before its recorded input did");
      playback_->Stop();
    }
    if (clock) clock->StopPlayback();
    // watching_ is left true, so Watching() still says yes on the result screen, until a recording
    // begins or StopWatching clears it.
    mode_ = Mode::Idle;
    taping_ = false;
    engine::Log::Info("Replay: the watched run of song ", run_.song, " ended with ", CourtScore(), " points (recorded: ",
                      run_.score, ")");
    return;
  }
  if (mode_ != Mode::Recording) return;
  mode_ = Mode::Idle;
  taping_ = false;
  if (tape_) run_.tape = tape_->Stop();
  if (clock) run_.songClock = clock->TakeRecording();
  run_.score = CourtScore();
  run_.recordedAt = UnixNow();
  // Written on a thread of its own, in the order the runs ended: the result screen's first
  // frame does not wait for the disk. A headless run waits for it at the next frame's start,
  // so every run reads the same files.
  auto saved = std::make_shared<std::promise<ReplayStore::Saved>>();
  pendingSave_ = saved->get_future().share();
  // Marked done only after the promise is set, so work that waits for the ticket finds the save's
  // result ready.
  auto ticket = std::make_shared<engine::BackgroundWork::Ticket>(engine::BackgroundWork::Begin());
  // The job gets its own copy of run_, because the original is moved into lastRun_ below while the
  // save may still be running.
  saves_.Post([store = ReplayStore(ReplayStore::DefaultFolder()), run = run_, saved, ticket]() mutable {
    ReplayStore::Saved kept = store.Save(run);
    if (!kept.recent.empty()) engine::Log::Info("Replay: kept as ", kept.recent.string(), kept.best ? " (the song's best)" : "");
    saved->set_value(std::move(kept));
    ticket->Done();
  });
  // Forgets the previous run's file; otherwise WatchLastRun could load that older run while this
  // save is still pending.
  lastRunFile_.clear();
  lastRun_ = std::move(run_);
}

void RunRecorder::TakeSavedRun(bool wait) {
  if (!pendingSave_.valid()) return;
  // A wait of zero seconds only asks whether the save is done, so a caller that passes false is
  // not held up.
  if (!wait && pendingSave_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  lastRunFile_ = pendingSave_.get().recent;
  pendingSave_ = {};
}

const std::filesystem::path& RunRecorder::LastRunFile() {
  TakeSavedRun(true);
  return lastRunFile_;
}

// Works from any mode by stopping both the tape and the playback; whatever was recorded is thrown
// away.
void RunRecorder::Abandon() {
  if (tape_) (void)tape_->Stop();
  if (playback_) playback_->Stop();
  // Both calls are needed: TakeRecording empties the list but only ends recording mode, and
  // StopPlayback ends playing mode.
  if (ReplayMusicChannel* clock = SongClock()) {
    (void)clock->TakeRecording();
    clock->StopPlayback();
  }
  mode_ = Mode::Idle;
  taping_ = false;
}

void RunRecorder::StopWatching() {
  Abandon();
  // Abandon does not touch this flag, so it is cleared here.
  watching_ = false;
  engine::Log::Info("Replay: stopped watching");
  screens::LoadScene(screens::kStartScene);
}

std::string RunRecorder::WatchLastRun() {
  if (!lastRun_) return "no run has finished yet";
  TakeSavedRun(false);
  // Not written (yet, or at all): the one in memory.
  if (lastRunFile_.empty()) return Watch(*lastRun_);
  ReplayFile::Decoded kept = ReplayFile::Load(lastRunFile_);
  if (!kept.replay) return lastRunFile_.filename().string() + " " + kept.error;
  return Watch(std::move(*kept.replay));
}

std::string RunRecorder::Watch(Replay replay) {
  GameControl* game = GameControl::Instance();
  if (!game) return "the game is not running";
  // Menu and End are the states with no run in progress, so a replay cannot replace a run being
  // played.
  if (game->stateCur != State::Menu && game->stateCur != State::End) return "a run is under way";
  if (std::string why = WhyUnplayable(replay); !why.empty()) return "it " + why;
  // Read before the replay is moved away below. For a song of My songs this is its present place,
  // which may differ from the recorded index.
  const int song = ReplaySongIndex(replay);
  // Must be set before Play: BeginRun looks for it once the load is seen at a frame's end, and
  // would otherwise record a new run.
  pending_ = std::move(replay);
  game->Play(song, Item_Source::Replay);
  return {};
}

}  // namespace app
