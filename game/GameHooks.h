#pragma once
// The calls GameControl makes into the game's other subsystems (screens, sound, content,
// gameplay, analytics). Each subsystem registers its implementation when the scene is
// built; until one does, a null implementation answers: it does nothing, and its loaders
// report "done and failed", so a run cannot start on content that is not there.
// GameControl never needs to change when a subsystem plugs in.
#include <string>

#include "engine/core/Math.h"
#include "game/Item_Source.h"
#include "game/UIType.h"
#include "game/UnlockType.h"

// The screen manager, the play screen, the waiting overlay, the fade cover and notices.
class ScreenHooks {
 public:
  virtual ~ScreenHooks() = default;
  virtual void Show(UIType /*type*/, bool /*isInit*/) {}
  virtual void Close(UIType /*type*/, bool /*isAnim*/) {}
  virtual void ShowTutorial() {}  // on the play screen
  virtual void HideTutorial() {}
  virtual void WaitingReset() {}  // UI_Waitting
  virtual void WaitingShow() {}
  virtual void WaitingSetProgress(float /*progress*/) {}
  virtual void WaitingHide() {}
  virtual void FadeHide() {}  // FadeScreen
  virtual void Spawn_notify(const std::string& /*text*/, engine::Vec3 /*position*/) {}  // ScoreEffect
};

// The sound manager and the song audio loader.
class SoundHooks {
 public:
  virtual ~SoundHooks() = default;
  virtual void LoadSound() {}
  virtual void stopBGM(int /*channel*/, float /*fadeSeconds*/) {}
  virtual void LoadMusicAndPlay(int /*indexSong*/, bool /*loop*/) {}
  virtual void LoadMusic(int /*indexSong*/) {}
  [[nodiscard]] virtual bool isMusicLoading() const { return false; }
  [[nodiscard]] virtual bool isMusicLoad_Sucess() const { return false; }
};

// The content loader (Samples).
class ContentHooks {
 public:
  virtual ~ContentHooks() = default;
  virtual void Load(const std::string& /*fileName*/) {}
  [[nodiscard]] virtual bool isLoading() const { return false; }
  [[nodiscard]] virtual bool isSucess() const { return false; }
  // Notes of the last successful load.
  [[nodiscard]] virtual size_t NoteCount() const { return 0; }
};

// The spawner, the basket's revive, the scenery, the effect pool and the slide input.
// (The basket's and shooter's per-frame calls go to the objects set on GameControl.)
class GameplayHooks {
 public:
  virtual ~GameplayHooks() = default;
  virtual void StartGame() {}  // BallCreatorControl
  virtual void FixedUpdateGame() {}
  virtual void ReviveSpawner(int /*beatIndex*/) {}
  virtual void LoadSpawnBall() {}
  virtual void ReviveBasket() {}  // BasketControl: back to five lives
  virtual void NextBackGround() {}  // BackgroundManager
  virtual void InitTop() {}
  virtual void SpawnEffect(const std::string& /*name*/, engine::Vec3 /*position*/, engine::Vec3 /*mainPosition*/) {}
  [[nodiscard]] virtual bool isDown() const { return false; }  // SlideInputControl
  [[nodiscard]] virtual float valueX_delta() const { return 0; }
};

// The game's analytics events.
class AnalyticsHooks {
 public:
  virtual ~AnalyticsHooks() = default;
  virtual void Song_Start(const std::string& /*songFile*/, const std::string& /*songName*/, int /*indexSong*/,
                          Item_Source /*source*/, UnlockType /*unlockType*/) {}
  virtual void song_click(int /*indexSong*/, Item_Source /*source*/) {}
  virtual void song_ap(int /*indexSong*/) {}
};

// The registry. A subsystem sets its implementation at scene build time and clears it
// (nullptr) when it goes; the implementation must outlive its registration.
class GameHooks {
 public:
  [[nodiscard]] static ScreenHooks& Screens() { return screens_ ? *screens_ : nullScreens_; }
  [[nodiscard]] static SoundHooks& Sound() { return sound_ ? *sound_ : nullSound_; }
  [[nodiscard]] static ContentHooks& Content() { return content_ ? *content_ : nullContent_; }
  [[nodiscard]] static GameplayHooks& Gameplay() { return gameplay_ ? *gameplay_ : nullGameplay_; }
  [[nodiscard]] static AnalyticsHooks& Analytics() { return analytics_ ? *analytics_ : nullAnalytics_; }

  [[nodiscard]] static bool ContentRegistered() { return content_ != nullptr; }
  [[nodiscard]] static bool SoundRegistered() { return sound_ != nullptr; }

  static void SetScreens(ScreenHooks* hooks) { screens_ = hooks; }
  static void SetSound(SoundHooks* hooks) { sound_ = hooks; }
  static void SetContent(ContentHooks* hooks) { content_ = hooks; }
  static void SetGameplay(GameplayHooks* hooks) { gameplay_ = hooks; }
  static void SetAnalytics(AnalyticsHooks* hooks) { analytics_ = hooks; }
  static void ClearAll() {
    screens_ = nullptr;
    sound_ = nullptr;
    content_ = nullptr;
    gameplay_ = nullptr;
    analytics_ = nullptr;
  }

 private:
  static inline ScreenHooks* screens_ = nullptr;
  static inline SoundHooks* sound_ = nullptr;
  static inline ContentHooks* content_ = nullptr;
  static inline GameplayHooks* gameplay_ = nullptr;
  static inline AnalyticsHooks* analytics_ = nullptr;
  static inline ScreenHooks nullScreens_;
  static inline SoundHooks nullSound_;
  static inline ContentHooks nullContent_;
  static inline GameplayHooks nullGameplay_;
  static inline AnalyticsHooks nullAnalytics_;
};
