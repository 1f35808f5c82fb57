#include "game/GameControl.h"

#include "engine/core/AppReset.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/storage/SettingsStore.h"
#include "framework/MyUtils.h"
#include "game/GameData.h"
#include "game/GameHooks.h"
#include "game/MySongs.h"

namespace {

// A new App is a new run of the game: the remote song-lock check is owed again.
const engine::AppReset checkAgainWithEveryApp{[] {
  GameControl::firstOpen = true;
  GameControl::toldProgressUnsaved = false;
}};

}  // namespace

void GameControl::Awake() {
  MySingletonMono<GameControl>::Awake();
  if (Instance() != this) return;  // a duplicate, going away
  GameData::Load();
  MySongs::Load();
  GameData::userData->isIncreaseSpeed = false;
  engine::Time::SetTimeScale(1);
}

ScreenHooks* GameControl::Screens() const { return GetWorld().Services().Find<ScreenHooks>(); }
SoundHooks* GameControl::Sound() const { return GetWorld().Services().Find<SoundHooks>(); }
ContentHooks* GameControl::Content() const { return GetWorld().Services().Find<ContentHooks>(); }
GameplayHooks* GameControl::Gameplay() const { return GetWorld().Services().Find<GameplayHooks>(); }
AnalyticsHooks* GameControl::Analytics() const { return GetWorld().Services().Find<AnalyticsHooks>(); }

std::span<const Orbrook::Data::NoteData> GameControl::LoadedNotes() const {
  const ContentHooks* content = Content();
  return content ? content->Notes() : std::span<const Orbrook::Data::NoteData>{};
}

void GameControl::Start() {
  if (Instance() != this) return;
  // The scene's services are all in place by the first Start (a test's stand-ins too).
  if (SoundHooks* sound = Sound()) {
    sound->LoadSound();
  } else {
    engine::Log::Warning("No sound in the scene: the game runs silent");
  }
  if (go_play) go_play->SetActive(false);
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (store.HasKey("FirstPlay")) {
    if (firstOpen && MyUtils::CheckInternet()) {
      firstOpen = false;
      StartRoutine(Check());
    } else {
      StartRoutine(Handle_Open_Game());
    }
  } else {
    store.SetInt("FirstPlay", 1);
    store.Save();
    firstLaunchRun_ = true;
    Instance()->Play(GameData::GetIndexSong(0), Item_Source::Songlist);
  }
}

engine::Routine GameControl::Handle_Open_Game() {
  co_await engine::NextFrame{};
  if (SoundHooks* sound = Sound()) sound->stopBGM(0, 0);
  co_await engine::NextFrame{};
  if (SoundHooks* sound = Sound()) sound->LoadMusicAndPlay(GameData::userData->indexLastSong, true);
  if (ScreenHooks* screens = Screens()) screens->Show(UIType::Main, true);
  mainShown_ = true;
  co_await engine::NextFrame{};
  if (ScreenHooks* screens = Screens()) screens->FadeHide();
}

void GameControl::Play(int indexSong, Item_Source item_Source) {
  const MySong* mine = MySongs::AtIndex(indexSong);
  if (!mine && (indexSong < 0 || indexSong >= GameData::SongCount())) {
    engine::Log::Error("Play: no song at index ", indexSong);
    return;
  }
  if (SoundHooks* sound = Sound()) sound->stopBGM(0, 0.5f);
  // The record's last song is a catalogue song (its menu music); a run of My songs leaves it.
  if (!mine) GameData::userData->indexLastSong = indexSong;
  GameData::curSongIndex = indexSong;
  GameData::music_songname = mine ? MySongs::DisplayName(*mine) : GameData::SongNameList[indexSong];
  GameData::music_songfile = mine ? MySongs::FileKey(*mine) : GameData::SongFileList[indexSong];
  engine::Log::Info("Index:", indexSong);
  engine::Log::Info("Play:", GameData::music_songfile);
  SwichState(GameState::LoadToPlay);
  GameData::Save();
  if (AnalyticsHooks* analytics = Analytics()) {
    analytics->Song_Start(GameData::music_songfile, GameData::music_songname, GameData::curSongIndex, item_Source,
                          GameData::GetUnlockType(indexSong));
    analytics->song_click(indexSong, item_Source);
  }
}

void GameControl::SwichState(GameState state) {
  // Tap-to-play before a run has loaded (none yet in this scene, or the last load failed):
  // load the last song properly rather than start a run with no music.
  if (state == GameState::Play && stateCur == GameState::Menu && (!runLoaded_ || LoadedNotes().empty())) {
    Play(GameData::userData->indexLastSong, Item_Source::Songlist);
    return;
  }
  if (stateCur == GameState::Play) {
    if (SoundHooks* sound = Sound()) sound->stopBGM(0, 0.5f);
  }
  stateCur = state;
  ScreenHooks* screens = Screens();
  switch (state) {
    case GameState::LoadToPlay:
      // One load at a time: a new Play replaces a load still running. Until it has loaded,
      // the notes in hand may be those of a song whose music failed: tap-to-play loads anew.
      runLoaded_ = false;
      StopRoutine(loading_);
      loading_ = StartRoutine(Handle_LoadToPlay());
      break;
    case GameState::Play:
      if (screens) screens->Show(UIType::Play, true);
      if (GameplayHooks* gameplay = Gameplay()) gameplay->StartGame(LoadedNotes());
      break;
    case GameState::Revive:
      if (screens) screens->Show(UIType::Revive, true);
      break;
    case GameState::End:
      if (screens) screens->Show(UIType::End, true);
      break;
    case GameState::Menu:
    case GameState::Tutorial:
      break;
  }
}

// The services are looked up again after every wait: the routine never keeps one across a
// frame.
engine::Routine GameControl::Handle_LoadToPlay() {
  GameData::isReviveYet = false;
  GameData::StarBonusThrow = 0;
  GameData::StarBonusEarned = 0;
  if (ScreenHooks* screens = Screens()) {
    screens->WaitingShow();
    screens->WaitingReset();
    // The very first launch comes straight from the splash: its cover goes as soon as the
    // waiting overlay with its bar is up, rather than hide the whole load.
    if (firstLaunchRun_) {
      firstLaunchRun_ = false;
      screens->FadeHide();
    }
  }
  co_await engine::WaitForSeconds{1};

  // Without a content loader the load ends at once, as failed.
  if (ContentHooks* content = Content()) {
    content->Load(GameData::music_songfile);
  } else {
    engine::Log::Error("Error (no content loader in the scene; ", GameData::music_songfile, " was not loaded)");
  }
  while (Content() && Content()->isLoading()) co_await engine::NextFrame{};
  if (!Content() || !Content()->isSucess()) {
    stateCur = GameState::Menu;
    if (ScreenHooks* screens = Screens()) screens->WaitingHide();
    OpenMenuIfNoneShows();
    co_return;
  }

  // Without sound the song's music counts as failed to load.
  if (SoundHooks* sound = Sound()) sound->LoadMusic(GameData::curSongIndex);
  while (Sound() && Sound()->isMusicLoading()) co_await engine::NextFrame{};
  if (!Sound() || !Sound()->isMusicLoad_Sucess()) {
    stateCur = GameState::Menu;
    if (ScreenHooks* screens = Screens()) {
      screens->WaitingHide();
      screens->Spawn_notify("Check your internet !", engine::Vec3{});
    }
    OpenMenuIfNoneShows();
    co_return;
  }

  ScreenHooks* screens = Screens();
  GameplayHooks* gameplay = Gameplay();
  if (screens) screens->Close(UIType::Main, false);
  mainShown_ = false;
  if (screens) screens->Show(UIType::Play, true);
  if (go_play) go_play->SetActive(true);
  if (gameplay) {
    gameplay->NextBackGround();
    gameplay->InitTop();
  }
  if (basketControl) basketControl->Init();
  if (gameplay) {
    gameplay->SpawnEffect("StarEffect", {10, 0, 0}, {});
    gameplay->SpawnEffect("JumpEffect", {10, 0, 0}, {});
    gameplay->LoadSpawnBall();
  }
  runLoaded_ = true;
  co_await engine::NextFrame{};

  if (ScreenHooks* shown = Screens()) shown->WaitingHide();
  co_await engine::WaitForSeconds{1};

  stateCur = GameState::Tutorial;
  if (ScreenHooks* shown = Screens()) shown->ShowTutorial();
  if (AnalyticsHooks* analytics = Analytics()) analytics->song_ap(GameData::curSongIndex);
}

void GameControl::OpenMenuIfNoneShows() {
  // A failed load normally leaves the player on the main screen. The very first launch never
  // showed it, and a retry or next song from the result screen closed that screen: open the
  // main screen rather than leave the player behind the fade cover or on the bare court.
  if (mainShown_) return;
  firstLaunchRun_ = false;
  if (ScreenHooks* screens = Screens()) screens->Close(UIType::Play, false);
  if (go_play) go_play->SetActive(false);
  StartRoutine(Handle_Open_Game());
}

void GameControl::TellIfProgressIsNotSaved() {
  if (toldProgressUnsaved) return;
  const engine::SettingsStore& store = engine::SettingsStore::Instance();
  if (store.Persistent() && !store.SaveFailing() && engine::Paths::DataIsPersistent()) return;
  ScreenHooks* screens = Screens();
  if (!screens) return;
  // Once a process: the record stays in memory and saves are tried again, so the run goes on.
  toldProgressUnsaved = true;
  engine::Log::Warning("Progress cannot be saved: the player is told once");
  screens->Spawn_notify(kProgressNotSaved, engine::Vec3{});
}

void GameControl::Update() {
  TellIfProgressIsNotSaved();
  if (stateCur == GameState::Play) {
    if (humanControl) humanControl->UpdateGame();
    if (basketControl) basketControl->UpdateGame();
  } else if (stateCur == GameState::Tutorial) {
    GameplayHooks* gameplay = Gameplay();
    // Only a slide of more than one unit to the right ends the tutorial.
    if (gameplay && gameplay->isDown() && gameplay->valueX_delta() > 1) {
      stateCur = GameState::Play;
      if (ScreenHooks* screens = Screens()) screens->HideTutorial();
      gameplay->StartGame(LoadedNotes());
    }
  }
}

void GameControl::FixedUpdate() {
  if (stateCur == GameState::Play) {
    if (GameplayHooks* gameplay = Gameplay()) gameplay->FixedUpdateGame();
    if (basketControl) basketControl->FixedUpdateGame();
  } else if (stateCur == GameState::Tutorial) {
    if (basketControl) basketControl->FixedUpdateGame();
  }
}

void GameControl::Revive() {
  GameData::isReviveYet = true;
  if (GameplayHooks* gameplay = Gameplay()) {
    gameplay->ReviveSpawner(GameData::revive.beatIndex);
    gameplay->ReviveBasket();
  }
  if (ScreenHooks* screens = Screens()) {
    screens->Close(UIType::Revive, false);
    screens->Show(UIType::Play, false);
  }
  stateCur = GameState::Play;
}

void GameControl::NoThanks() {
  if (ScreenHooks* screens = Screens()) {
    screens->Close(UIType::Play, false);
    screens->Close(UIType::Revive, false);
  }
  SwichState(GameState::End);
}

void GameControl::Retry() {
  if (ScreenHooks* screens = Screens()) screens->Close(UIType::End, false);
  Play(GameData::curSongIndex, Item_Source::Replay);
}
