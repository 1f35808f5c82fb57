#pragma once
// The hub of the game scene: owns the game state, opens the main screen (or, on the very
// first launch, goes straight into the first song), loads a run, forwards the per-frame
// and per-step calls to the gameplay objects while a run is active, and carries out the
// transitions other parts ask for (play, revive, give up the revive, retry).
//
//   Menu -> LoadToPlay (Play) -> Tutorial (loaded) -> Play (first slide right)
//   Play -> Revive (last life lost, not revived yet) -> Play (Revive) | End (NoThanks)
//   Play -> End (song over, or last life lost after a revive); End -> LoadToPlay (Retry)
//   LoadToPlay -> Menu when the content or the music fails to load.
//
// The other subsystems are the scene's services (game/GameHooks.h), each handled where it
// is missing; the basket and the shooter are the objects set on the fields below.
#include <cstdint>
#include <span>

#include "content/data/NoteData.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "framework/MonoObjectGame.h"
#include "framework/MySingletonMono.h"
#include "game/Item_Source.h"

class AnalyticsHooks;
class ContentHooks;
class GameplayHooks;
class ScreenHooks;
class SoundHooks;

class GameControl : public MySingletonMono<GameControl> {
 public:
  enum class GameState : std::int32_t { Menu = 0, LoadToPlay = 1, Play = 2, Tutorial = 3, Revive = 4, End = 5 };

  GameState stateCur = GameState::Menu;
  engine::Ref<MonoObjectGame> basketControl;
  engine::Ref<MonoObjectGame> humanControl;
  engine::Ref<MonoObjectGame> levelProgress;  // used by the spawner
  engine::Ref<engine::GameObject> go_play;    // root of the playing field
  // True until the remote song-lock check has been started in this run of the game (App).
  static inline bool firstOpen = true;
  // True once the player has been told that progress cannot be saved (a full or unusable
  // data folder); the notice shows once a process.
  static inline bool toldProgressUnsaved = false;
  static constexpr const char* kProgressNotSaved = "Progress cannot be saved!";

  // Starts loading and playing the song at catalogue position `indexSong`.
  void Play(int indexSong, Item_Source item_Source);
  void SwichState(GameState state);
  // Continues the run from the checkpoint after a watched video; a run is revived once.
  void Revive();
  void NoThanks();
  void Retry();

  engine::Routine Handle_Open_Game();
  engine::Routine Handle_LoadToPlay();
  // The remote song-lock check; it ends by opening the main screen.
  engine::Routine Check();

  // Seconds the check waits for the override file.
  static constexpr double kCheckTimeout = 3;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  // Shows the notice that progress cannot be saved, once, when the store cannot save.
  void TellIfProgressIsNotSaved();
  void OpenMenuIfNoneShows();
  // The scene's services; nullptr when the scene has none.
  [[nodiscard]] ScreenHooks* Screens() const;
  [[nodiscard]] SoundHooks* Sound() const;
  [[nodiscard]] ContentHooks* Content() const;
  [[nodiscard]] GameplayHooks* Gameplay() const;
  [[nodiscard]] AnalyticsHooks* Analytics() const;
  // The notes of the last content load (none without a loader).
  [[nodiscard]] std::span<const Orbrook::Data::NoteData> LoadedNotes() const;

  engine::RoutineHandle loading_;
  bool firstLaunchRun_ = false;  // the run started by the very first launch
  bool runLoaded_ = false;       // the last load in this scene succeeded
  bool mainShown_ = false;       // the main screen is open (a run's load closes it)
};
