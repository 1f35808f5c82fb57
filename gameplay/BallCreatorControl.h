#pragma once
// Turns the loaded song's notes into basketballs. Every physics step of a run it compares
// the position of the song on music channel 0 with the next note's time and launches a ball
// `timetravel` seconds ahead of it, so the ball comes down to the basket on the beat. It
// picks each throw's horizontal force from where the shooter stands, now and then throws a
// star ball, speeds the run up with progress, reports progress, ends the run four seconds
// after the last ball and resumes from a checkpoint after a revive.
//
// Launches happen on physics steps, so a ball usually leaves a part of a step after its
// ideal moment: it then starts that far along its flight (FlightPredictor::Advance) and
// still comes down on its note. The clock it launches by is the song's position less the
// player's audio offset (PlayerSettings), so balls land on what the player hears; during the
// lead-in before the song starts it counts up from -timetravel on game time. The offset comes
// from the music channel (MusicChannel::LagSeconds), so a replay plays with the recorded one.
//
// A note list with no note at or after the travel time ends the run at once as a finished
// song; a revive checkpoint at or past the end of the list resumes at the end; music that
// ends before the last note ends the run as its last ball would.
#include <functional>
#include <span>
#include <vector>

#include "content/data/NoteData.h"
#include "engine/core/Math.h"
#include "engine/core/RandomStream.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/MySingletonMonoObjectGame.h"
#include "gameplay/MusicChannel.h"
#include "gameplay/SpawnRules.h"

class BallControl;
class BasketControl;
class GameControl;
class HumanControl;
class LevelProgress;

class BallCreatorControl : public MySingletonMonoObjectGame<BallCreatorControl> {
 public:
  // What the spawner tells its watchers about each launch (the bot and the run summary).
  struct Launch {
    engine::Ref<engine::GameObject> ball;
    engine::Vec2 position;  // where it starts (the launch point, or further along its flight)
    engine::Vec2 velocity;
    float noteTime = 0;     // timeAppear of the ball's note
    float musicTime = 0;    // song position at the launch (negative during the lead-in)
    float lateness = 0;     // game seconds of flight it started with
    float clockOffset = 0;  // song seconds the launch clock runs behind the song
    bool isStar = false;
  };

  float timetravel = 1.54f;
  float progressCur = 0;
  engine::Vec2 force{0, 11.5f};
  float forceMax = 5.55f;
  float timeDescreaseRandomForce = 1;
  float speedGame = 1;
  engine::Ref<engine::GameObject> pf_ball;
  engine::Ref<engine::GameObject> pf_star;
  engine::Ref<engine::GameObject> anchorPos;
  // Set by the court's builder: the basket (its score and whether it is out), the shooter
  // (where each throw starts), the progress bar and the game controller (the run's end).
  engine::Ref<BasketControl> basket;
  engine::Ref<HumanControl> human;
  engine::Ref<LevelProgress> levelProgress;
  engine::Ref<GameControl> game;
  std::vector<Orbrook::Data::NoteData> res;  // the run's notes, from StartGame
  Orbrook::Data::NoteData noteCur;
  int indexCur = 0;
  float nextTime = 0;
  float timeCountForAnalytic = 0;
  bool isEnd = false;
  std::vector<engine::Ref<BallControl>> ballList;
  float lastRandom = 0;
  float lastTimeSpawn = 0;
  bool isBallFireEffect = false;
  static constexpr float min = 0.35f;

  std::function<void(const Launch&)> onLaunch;

  // Starts a run on `notes` (copied: the loader may load another song meanwhile).
  void StartGame(std::span<const Orbrook::Data::NoteData> notes);
  void Init() override;
  void StartMusic();
  void FixedUpdateGame() override;
  void SpawnBall();
  void Loop();
  void End();
  void Revive(int index);
  void BallFire();
  void BallFireOff();
  void RemoveBall(BallControl* bc);
  void LoadSpawnBall();
  [[nodiscard]] int getTimePlay() const { return static_cast<int>(timeCountForAnalytic); }
  [[nodiscard]] int GetProgresstion() const;

  // The song position balls are launched by: the song less the audio offset, or the
  // lead-in's count up to 0 before the song has started.
  [[nodiscard]] float LaunchClock();

  // The run's random draws (forces, star balls, spins), from the run's seed; a test may pin it.
  [[nodiscard]] engine::RandomStream& Random() { return random_; }
  void SetSeed(unsigned seed) { random_.seed(seed); }

  // The song the run keeps time with: the scene's music channel, or a song clock of the
  // spawner's own when the scene has none.
  [[nodiscard]] gameplay::MusicChannel& Music();

 private:
  [[nodiscard]] float TravelTime() const;
  // The player's run options.
  [[nodiscard]] static bool IsIncreaseSpeed();
  [[nodiscard]] static bool IsLoop();
  [[nodiscard]] float Pitch() const;
  [[nodiscard]] float SongTime();
  [[nodiscard]] float ClockOffset();
  void MusicEnded();
  void UpdateSpeedAndProgress();
  // Places a new ball `lateness` game seconds along the flight its launch state starts.
  void PlaceBall(engine::GameObject& ball, engine::Vec2 velocity, float spin, float lateness) const;

  bool leadIn_ = false;    // StartGame has run and the song has not started yet
  double leadInEnd_ = 0;   // game time at which the song is due to start

  engine::RandomStream random_{"spawner"};
  gameplay::ClockMusicChannel ownClock_;
};
