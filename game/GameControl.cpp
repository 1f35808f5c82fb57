#include "game/GameControl.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameData.h"
#include "game/GameHooks.h"
#include "framework/MyUtils.h"

void GameControl::Awake() {
  MySingletonMono<GameControl>::Awake();
  if (Instance() != this) return;  // a duplicate, going away
  GameData::Load();
  GameHooks::Sound().LoadSound();
  GameData::userData->isIncreaseSpeed = false;
  engine::Time::SetTimeScale(1);
}

void GameControl::Start() {
  if (Instance() != this) return;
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
  GameHooks::Sound().stopBGM(0, 0);
  co_await engine::NextFrame{};
  GameHooks::Sound().LoadMusicAndPlay(GameData::userData->indexLastSong, true);
  GameHooks::Screens().Show(UIType::Main, true);
  mainShown_ = true;
  co_await engine::NextFrame{};
  GameHooks::Screens().FadeHide();
}

void GameControl::Play(int indexSong, Item_Source item_Source) {
  if (indexSong < 0 || indexSong >= GameData::SongCount()) {
    engine::Log::Error("Play: no song at index ", indexSong);
    return;
  }
  GameHooks::Sound().stopBGM(0, 0.5f);
  GameData::userData->indexLastSong = indexSong;
  GameData::curSongIndex = indexSong;
  GameData::music_songname = GameData::SongNameList[indexSong];
  GameData::music_songfile = GameData::SongFileList[indexSong];
  engine::Log::Info("Index:", indexSong);
  engine::Log::Info("Play:", GameData::music_songfile);
  SwichState(GameState::LoadToPlay);
  GameData::Save();
  GameHooks::Analytics().Song_Start(GameData::music_songfile, GameData::music_songname, GameData::curSongIndex,
                                    item_Source, GameData::GetUnlockType(indexSong));
  GameHooks::Analytics().song_click(indexSong, item_Source);
}

void GameControl::SwichState(GameState state) {
  // Tap-to-play before any run has loaded in this scene: play the last song properly.
  if (state == GameState::Play && stateCur == GameState::Menu &&
      (!runLoaded_ || GameHooks::Content().NoteCount() == 0)) {
    Play(GameData::userData->indexLastSong, Item_Source::Songlist);
    return;
  }
  if (stateCur == GameState::Play) GameHooks::Sound().stopBGM(0, 0.5f);
  stateCur = state;
  switch (state) {
    case GameState::LoadToPlay:
      // One load at a time: a new Play replaces a load still running.
      StopRoutine(loading_);
      loading_ = StartRoutine(Handle_LoadToPlay());
      break;
    case GameState::Play:
      GameHooks::Screens().Show(UIType::Play, true);
      GameHooks::Gameplay().StartGame();
      break;
    case GameState::Revive:
      GameHooks::Screens().Show(UIType::Revive, true);
      break;
    case GameState::End:
      GameHooks::Screens().Show(UIType::End, true);
      break;
    case GameState::Menu:
    case GameState::Tutorial:
      break;
  }
}

engine::Routine GameControl::Handle_LoadToPlay() {
  GameData::isReviveYet = false;
  GameData::StarBonusThrow = 0;
  GameData::StarBonusEarned = 0;
  GameHooks::Screens().WaitingShow();
  GameHooks::Screens().WaitingReset();
  co_await engine::WaitForSeconds{1};

  GameHooks::Content().Load(GameData::music_songfile);
  while (GameHooks::Content().isLoading()) co_await engine::NextFrame{};
  if (!GameHooks::Content().isSucess()) {
    stateCur = GameState::Menu;
    GameHooks::Screens().WaitingHide();
    OpenMenuIfNoneShows();
    co_return;
  }

  GameHooks::Sound().LoadMusic(GameData::curSongIndex);
  while (GameHooks::Sound().isMusicLoading()) co_await engine::NextFrame{};
  if (!GameHooks::Sound().isMusicLoad_Sucess()) {
    stateCur = GameState::Menu;
    GameHooks::Screens().WaitingHide();
    GameHooks::Screens().Spawn_notify("Check your internet !", engine::Vec3{});
    OpenMenuIfNoneShows();
    co_return;
  }

  GameHooks::Screens().Close(UIType::Main, false);
  mainShown_ = false;
  GameHooks::Screens().Show(UIType::Play, true);
  if (go_play) go_play->SetActive(true);
  GameHooks::Gameplay().NextBackGround();
  GameHooks::Gameplay().InitTop();
  if (basketControl) basketControl->Init();
  GameHooks::Gameplay().SpawnEffect("StarEffect", {10, 0, 0}, {});
  GameHooks::Gameplay().SpawnEffect("JumpEffect", {10, 0, 0}, {});
  GameHooks::Gameplay().LoadSpawnBall();
  runLoaded_ = true;
  if (firstLaunchRun_) {
    firstLaunchRun_ = false;
    GameHooks::Screens().FadeHide();
  }
  co_await engine::NextFrame{};

  GameHooks::Screens().WaitingHide();
  co_await engine::WaitForSeconds{1};

  stateCur = GameState::Tutorial;
  GameHooks::Screens().ShowTutorial();
  GameHooks::Analytics().song_ap(GameData::curSongIndex);
}

void GameControl::OpenMenuIfNoneShows() {
  // A failed load normally leaves the player on the main screen. The very first launch never
  // showed it, and a retry or next song from the result screen closed that screen: open the
  // main screen rather than leave the player behind the fade cover or on the bare court.
  if (mainShown_) return;
  firstLaunchRun_ = false;
  GameHooks::Screens().Close(UIType::Play, false);
  if (go_play) go_play->SetActive(false);
  StartRoutine(Handle_Open_Game());
}

void GameControl::Update() {
  if (stateCur == GameState::Play) {
    if (humanControl) humanControl->UpdateGame();
    if (basketControl) basketControl->UpdateGame();
  } else if (stateCur == GameState::Tutorial) {
    GameplayHooks& gameplay = GameHooks::Gameplay();
    // Only a slide of more than one unit to the right ends the tutorial.
    if (gameplay.isDown() && gameplay.valueX_delta() > 1) {
      stateCur = GameState::Play;
      GameHooks::Screens().HideTutorial();
      gameplay.StartGame();
    }
  }
}

void GameControl::FixedUpdate() {
  if (stateCur == GameState::Play) {
    GameHooks::Gameplay().FixedUpdateGame();
    if (basketControl) basketControl->FixedUpdateGame();
  } else if (stateCur == GameState::Tutorial) {
    if (basketControl) basketControl->FixedUpdateGame();
  }
}

void GameControl::Revive() {
  GameData::isReviveYet = true;
  GameHooks::Gameplay().ReviveSpawner(GameData::revive.beatIndex);
  GameHooks::Gameplay().ReviveBasket();
  GameHooks::Screens().Close(UIType::Revive, false);
  GameHooks::Screens().Show(UIType::Play, false);
  stateCur = GameState::Play;
}

void GameControl::NoThanks() {
  GameHooks::Screens().Close(UIType::Play, false);
  GameHooks::Screens().Close(UIType::Revive, false);
  SwichState(GameState::End);
}

void GameControl::Retry() {
  GameHooks::Screens().Close(UIType::End, false);
  Play(GameData::curSongIndex, Item_Source::Replay);
}
