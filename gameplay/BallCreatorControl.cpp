/*
 * Runs the launch schedule of a song. StartGame resets the run, Init finds the first playable
 * note, and after a lead-in StartMusic starts the song. Each physics step then compares the launch
 * clock with nextTime, spawns at most one ball and moves indexCur, noteCur and nextTime on
 * together. Setting nextTime to the largest float parks the schedule, while isEnd stops the step
 * altogether. Loop and Revive enter the same schedule again, from the start or from a given note.
 */
#include "gameplay/BallCreatorControl.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "game/AnalyticsHooks.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "gameplay/BallControl.h"
#include "gameplay/BasketControl.h"
#include "gameplay/FlightPredictor.h"
#include "gameplay/HumanControl.h"
#include "gameplay/LevelProgress.h"
#include "gameplay/MusicChannel.h"

bool BallCreatorControl::IsIncreaseSpeed() { return GameData::userData && GameData::userData->isIncreaseSpeed; }
bool BallCreatorControl::IsLoop() { return GameData::userData && GameData::userData->isLoop; }

float BallCreatorControl::TravelTime() const {
  return IsIncreaseSpeed() ? timetravel * speedGame : timetravel;
}

gameplay::MusicChannel& BallCreatorControl::Music() {
  gameplay::MusicChannel* channel = GetWorld().Services().Find<gameplay::MusicChannel>();
  return channel ? *channel : ownClock_;
}

float BallCreatorControl::Pitch() const { return IsIncreaseSpeed() ? speedGame : 1.0f; }

float BallCreatorControl::SongTime() {
  if (leadIn_) return static_cast<float>(engine::Time::time() - leadInEnd_);
  return Music().Position();
}

// The lag is scaled by the pitch to become song seconds: 0.1 s at pitch 1.2 is 0.12 s of song.
float BallCreatorControl::ClockOffset() { return Music().LagSeconds() * Pitch(); }

float BallCreatorControl::LaunchClock() { return SongTime() - ClockOffset(); }

void BallCreatorControl::StartGame(std::span<const Orbrook::Data::NoteData> notes) {
  res.assign(notes.begin(), notes.end());
  BallFireOff();  // a streak's fire belongs to the run that lit it
  Music().Stop();
  Music().SetPitch(1);
  engine::Time::SetTimeScale(1);
  // Must be reset before Init, whose travel time depends on it; a speed left from the last run
  // would shift the first playable note.
  speedGame = 1;
  // The skin is set on the template that SpawnBall copies ordinary balls from.
  if (pf_ball) {
    if (auto* ball = pf_ball->GetComponent<BallControl>()) ball->Init();
  }
  Init();
  if (isEnd) return;  // nothing to play: Init has scheduled the end
  leadIn_ = true;
  leadInEnd_ = engine::Time::time() + timetravel;
  Invoke("StartMusic", timetravel, [this] { StartMusic(); });
}

void BallCreatorControl::Init() {
  const float tt = TravelTime();
  isEnd = false;
  indexCur = 0;
  timeCountForAnalytic = 0;
  nextTime = -tt;
  indexCur = SpawnRules::FirstPlayableIndex(res, tt);
  if (indexCur >= static_cast<int>(res.size())) {
    // No note the shooter could throw in time: the song is over before it starts.
    engine::Log::Warning("The song has no note at or after ", tt, " s; the run ends with no balls");
    isEnd = true;
    // No launch clock reaches this value, so nothing is thrown while the end is pending.
    nextTime = std::numeric_limits<float>::max();
    Invoke("End", 0, [this] { End(); });
    return;
  }
  noteCur = res[static_cast<size_t>(indexCur)];
  nextTime = noteCur.timeAppear;
}

void BallCreatorControl::StartMusic() {
  // The timer fires with the frame after its due time: the song starts as far in, so it
  // carries on from the lead-in's count without a jump.
  const double late = leadIn_ ? engine::Time::time() - leadInEnd_ : 0;
  // Cleared only after the lateness is read. If the start was due at 10.00 and the timer fires at
  // 10.02, the song begins 0.02 s in. A call from Loop has no lead-in, so its lateness is 0.
  leadIn_ = false;
  Music().Play(false);
  if (late > 0) Music().SetPosition(static_cast<float>(late));
  Music().SetVolume(0);
  Music().FadeUp(1, 1);
}

void BallCreatorControl::FixedUpdateGame() {
  if (isEnd) return;
  timeCountForAnalytic += static_cast<float>(engine::Time::fixedDeltaTime());
  float tt = timetravel;
  if (IsIncreaseSpeed()) {
    Music().SetPitch(speedGame);
    tt = timetravel * speedGame;
  }
  const int count = static_cast<int>(res.size());
  // Tested only while notes are left: after the last launch the end or the next loop is already
  // scheduled.
  if (indexCur < count && Music().Ended()) {
    MusicEnded();
    return;
  }
  const float t = LaunchClock();
  // With a travel time of 1.54, a note at 10 s is launched from clock 8.46 on. One step throws one
  // ball, so of two notes due together the second leaves a step later and makes up for it through
  // its lateness.
  if (nextTime > tt + t) return;
  if (indexCur < count) {
    SpawnBall();
    ++indexCur;
  }
  if (indexCur < count) {
    noteCur = res[static_cast<size_t>(indexCur)];
    nextTime = noteCur.timeAppear;
  } else if (IsLoop()) {
    // Parks the schedule until Loop runs; with the old time left in place, every following step
    // would get here and schedule another Loop.
    nextTime = std::numeric_limits<float>::max();
    Invoke("Loop", 2, [this] { Loop(); });
  } else {
    isEnd = true;
    Invoke("End", 4, [this] { End(); });
  }
  // Runs after indexCur has moved on, so the ball just thrown counts: 30 of 120 notes gives 0.25.
  UpdateSpeedAndProgress();
}

void BallCreatorControl::MusicEnded() {
  // Balls are thrown by the song's position, which stands still once the song is over: end
  // the run as after its last ball rather than wait for notes that never come.
  engine::Log::Warning("The song's audio ended with ", static_cast<int>(res.size()) - indexCur,
                       " notes still to throw; the run ends");
  isEnd = true;
  nextTime = std::numeric_limits<float>::max();
  Invoke("End", 4, [this] { End(); });
}

void BallCreatorControl::UpdateSpeedAndProgress() {
  const float r = res.empty() ? 1.0f : static_cast<float>(indexCur) / static_cast<float>(res.size());
  // From the second pass on, progress stays at 1 and the bar is left alone; only the speed still
  // follows the position in the list.
  if (IsLoop() && GameData::countLoop != 0) {
    speedGame = SpawnRules::SpeedFor(r, GameData::countLoop, true);
    progressCur = 1;
    return;
  }
  speedGame = SpawnRules::SpeedFor(r, 0, false);
  if (levelProgress) levelProgress->Set(r);
  progressCur = r;
}

// Draws from the random stream in a fixed order: the star roll when one is due, then force, then
// spin. Adding, dropping or moving a draw changes the throws that follow for the same seed.
void BallCreatorControl::SpawnBall() {
  const float t = LaunchClock();
  // Uses nextTime while it still belongs to this ball; FixedUpdateGame moves it on after this
  // call.
  const float lateness = SpawnRules::LaunchLateness(nextTime, TravelTime(), t, Pitch());
  float XX = -1.45f;
  if (human) {
    human->Shot();
    XX = human->XX;
  }

  // Star ball: at most two a run, the first after a third of the song, the second after two.
  const int count = static_cast<int>(res.size());
  bool star = false;
  // The first and last notes never get a star. The progress tested below is the one stored after
  // the previous launch.
  if (indexCur > 0 && indexCur < count - 1) {
    const bool first = GameData::StarBonusThrow == 0 && progressCur > 0.33f;
    const bool second = GameData::StarBonusThrow == 1 && progressCur > 0.66f;
    if (first || second) {
      const float roll = SpawnRules::Uniform01(random_.Engine()) * 100;
      if (SpawnRules::StarChance(indexCur, count, GameData::StarBonusThrow, progressCur, roll) &&
          SpawnRules::StarGapFits(res, indexCur, timetravel)) {
        star = true;
        ++GameData::StarBonusThrow;
      }
    }
  }

  const SpawnRules::ForceRange range = SpawnRules::RandomForceRange(XX, forceMax);
  const float previous = force.x;
  force.x = SpawnRules::UniformRange(random_.Engine(), range.min, range.max) + min;
  // A force of 0 means nothing has been thrown yet, so the first throw is smoothed against itself
  // instead of against an unset value.
  if (previous == 0) lastRandom = force.x;
  force.x = SpawnRules::SmoothForce(force.x, lastRandom, t - lastTimeSpawn, timeDescreaseRandomForce);

  engine::Ref<engine::GameObject> templ = star ? pf_star : pf_ball;
  if (templ && anchorPos) {
    engine::GameObject& ball = GetWorld().Instantiate(*templ);
    const float spin = SpawnRules::Uniform01(random_.Engine()) * 270 + 90;
    PlaceBall(ball, force, spin, lateness);
    auto* control = ball.GetComponent<BallControl>();
    if (control) {
      // Stars stay out of ballList, so the end of a streak does not put out their fire.
      if (star) {
        control->PlayParticleFire();
      } else {
        ballList.emplace_back(control);
        if (isBallFireEffect) control->PlayParticleFire();
      }
    }
    if (onLaunch) {
      // Read after PlaceBall, so watchers get the state the ball really starts with, including any
      // distance already flown.
      const auto* body = ball.GetComponent<engine::Rigidbody2D>();
      const engine::Vec3 at = ball.GetTransform().Position();
      const float offset = ClockOffset();
      onLaunch(Launch{.ball = &ball,
                      .position = {at.x, at.y},
                      .velocity = body ? body->Velocity() : force,
                      .noteTime = noteCur.timeAppear,
                      .musicTime = t + offset,
                      .lateness = lateness,
                      .clockOffset = offset,
                      .isStar = star});
    }
  }
  // Stored last, because the smoothing above needs the time and force of the previous throw.
  lastTimeSpawn = t;
  lastRandom = force.x;
}

void BallCreatorControl::PlaceBall(engine::GameObject& ball, engine::Vec2 velocity, float spin, float lateness) const {
  const engine::Vec3 at = anchorPos->GetTransform().Position();
  auto* body = ball.GetComponent<engine::Rigidbody2D>();
  FlightPredictor::Flight flight{{at.x, at.y}, velocity};
  float angle = 0;
  // Only a late ball with a body is moved along its flight, using the body's own gravity scale and
  // damping. Otherwise it starts at the anchor with the given velocity and no rotation.
  if (body && lateness > 0) {
    const engine::BodyDef& def = body->Def();
    const auto dt = static_cast<float>(engine::Time::fixedDeltaTime());
    const float gravity = -engine::Physics2D::Gravity().y * def.gravityScale;
    flight = FlightPredictor::Advance(flight.position, velocity, lateness, gravity, def.linearDamping, dt);
    angle = FlightPredictor::AdvanceAngle(0, spin, lateness, def.angularDamping, dt);
  }
  ball.GetTransform().SetPosition({flight.position.x, flight.position.y, at.z});
  ball.GetTransform().SetRotation(angle);
  // Switched on only once it is in place, so it is not active at the template's position.
  ball.SetActive(true);
  if (body) {
    body->SetVelocity(flight.velocity);
    body->SetAngularVelocity(spin);
  }
}

void BallCreatorControl::Loop() {
  ++GameData::countLoop;
  Init();
  // If Init found no playable note it has already scheduled the end, and the music must not start
  // again.
  if (isEnd) return;
  StartMusic();
}

void BallCreatorControl::End() {
  // The end is scheduled ahead of time, so the basket may have gone out on one of the last balls;
  // the run then does not finish as a completed song.
  if (basket && basket->isDie) return;
  if (AnalyticsHooks* analytics = GetWorld().Services().Find<AnalyticsHooks>()) {
    analytics->Song_end(GameData::music_songfile, GameData::music_songname, GameData::curSongIndex,
                        GameData::GetUnlockType(GameData::curSongIndex));
  }
  if (game) game->SwichState(GameControl::GameState::End);
}

void BallCreatorControl::Revive(int index) {
  isEnd = false;
  leadIn_ = false;
  const int count = static_cast<int>(res.size());
  // A checkpoint past the end becomes the end: 130 of 120 notes resumes at 120, where no ball is
  // left.
  indexCur = std::clamp(index, 0, count);

  std::vector<engine::Ref<BallControl>> balls;
  // Destroying a ball makes it call RemoveBall, which erases from ballList. Swapping the list out
  // first keeps this loop from walking a vector that changes under it.
  balls.swap(ballList);
  for (auto& ball : balls) {
    if (ball) GetWorld().Destroy(ball->GetGameObject());
  }

  const float r = count == 0 ? 1.0f : static_cast<float>(indexCur) / static_cast<float>(count);
  const bool speedUp = IsIncreaseSpeed();
  if (!IsLoop() || GameData::countLoop == 0) {
    if (speedUp) speedGame = SpawnRules::SpeedFor(r, 0, false);
    if (levelProgress) levelProgress->Set(r);
  } else if (GameData::countLoop == 1 || GameData::countLoop == 2) {
    if (speedUp) speedGame = SpawnRules::SpeedFor(r, GameData::countLoop, true);
  }

  float resumeAt = 0;
  if (indexCur < count) {
    noteCur = res[static_cast<size_t>(indexCur)];
    nextTime = noteCur.timeAppear;
    resumeAt = noteCur.timeAppear;
  } else {
    // The last life went after the last ball: the song plays out and the run finishes.
    engine::Log::Warning("Revive at note ", index, " of ", count, ": the song finishes");
    nextTime = std::numeric_limits<float>::max();
    isEnd = true;
    // With no note left to throw, the song resumes relative to the last note instead of from the
    // beginning.
    if (count > 0) resumeAt = res.back().timeAppear;
    Invoke("End", 4, [this] { End(); });
  }
  Music().Play(IsLoop());
  // Leaves three seconds of song before the launch at normal speed and without an audio offset: a
  // note at 60 s resumes at 55.46 and its ball leaves at 58.46, just as the fade-up completes.
  Music().SetPosition(resumeAt - 3 - timetravel);
  Music().SetVolume(0);
  if (speedUp) Music().SetPitch(speedGame);
  Music().FadeUp(3, 1);
}

// The flag lights ordinary balls launched from now on; the loop lights those already in the air,
// except dead ones, which ignore the call.
void BallCreatorControl::BallFire() {
  isBallFireEffect = true;
  for (auto& ball : ballList) {
    if (ball) ball->PlayParticleFire();
  }
}

void BallCreatorControl::BallFireOff() {
  isBallFireEffect = false;
  for (auto& ball : ballList) {
    if (!ball) continue;
    ball->StopPlayParticleFire();
    ball->Trail_Play();
  }
}

// Called while the ball is being destroyed, so the pointer is only compared. References that have
// already expired go in the same pass.
void BallCreatorControl::RemoveBall(BallControl* bc) {
  std::erase_if(ballList, [bc](const engine::Ref<BallControl>& ball) { return !ball || ball.Get() == bc; });
}

// This copy is outside the schedule: it is not added to ballList and watchers are not told about
// it.
void BallCreatorControl::LoadSpawnBall() {
  if (!pf_ball) return;
  engine::GameObject& ball = GetWorld().Instantiate(*pf_ball);
  ball.GetTransform().SetPosition({10, 0, 0});
  ball.SetActive(true);
}

int BallCreatorControl::GetProgresstion() const {
  // The empty check also keeps the division below from a zero note count.
  if (!basket || res.empty()) return 0;
  return static_cast<int>(static_cast<float>(basket->ballCount) / static_cast<float>(res.size()));
}
