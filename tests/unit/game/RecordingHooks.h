/*
 * Puts one object behind five hook interfaces and appends most calls to a single shared list, so a
 * test can check the order of calls across subsystems as well as their number. Loading is imitated
 * with countdowns: Load and LoadMusic arm a counter, Tick lowers it once a frame, and the query
 * methods report from the resulting done flags. The frame counts are copied when a load starts, so
 * a test must set them before that, whereas the success flags are read at the moment of the query.
 */
#pragma once
// Stand-ins for the subsystems GameControl calls: each call is recorded as one line
// ("Show Play init", "stopBGM 0 0.5"), and the loaders answer as the test sets them.
#include <sstream>
#include <string>
#include <vector>

#include "content/data/NoteData.h"
#include "engine/scene/SceneServices.h"
#include "game/GameHooks.h"

// Arguments that a recorded line leaves out are unnamed in the override's signature, so those
// names show which values a test can check.
class RecordingHooks : public ScreenHooks, public SoundHooks, public ContentHooks, public GameplayHooks,
                       public AnalyticsHooks {
 public:
  // Provides every stand-in in a scene's services; they must outlive the scene.
  void ProvideTo(engine::SceneServices& services) {
    // The explicit template argument registers the object under the interface type. The same
    // object is entered five times, once for each interface, so all five share its list and
    // counters.
    services.Provide<ScreenHooks>(*this);
    services.Provide<SoundHooks>(*this);
    services.Provide<ContentHooks>(*this);
    services.Provide<GameplayHooks>(*this);
    services.Provide<AnalyticsHooks>(*this);
  }

  // How the loaders answer: frames they stay busy, then success or failure.
  int contentFrames = 2;
  // Read when isSucess is called, so changing it after Load still changes the answer.
  bool contentOk = true;
  // The length of the list that Notes returns; the entries themselves are default values.
  size_t notes = 10;
  int musicFrames = 2;
  bool musicOk = true;
  bool down = false;
  float delta = 0;

  // Lines are only ever appended here, so counts add up over the whole life of the object, across
  // several scenes too.
  std::vector<std::string> calls;
  // Compares whole lines, arguments included: after stopBGM(0, 0.5f), Count("stopBGM 0 0.5") is 1
  // but Count("stopBGM") is 0.
  [[nodiscard]] int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
  [[nodiscard]] bool Has(const std::string& call) const { return Count(call) > 0; }

  // Called by the test once per frame (through a frame hook) to count loading frames down.
  void Tick() {
    // The counter stops at 0, and done is set on the very Tick that brings it there. With
    // contentFrames at 2, the first Tick leaves 1 and the second ends the load.
    if (contentBusy_ > 0 && --contentBusy_ == 0) contentDone_ = true;
    if (musicBusy_ > 0 && --musicBusy_ == 0) musicDone_ = true;
  }

  void Show(UIType type, bool isInit) override { Add("Show", Name(type), isInit ? "init" : "again"); }
  void Close(UIType type, bool) override { Add("Close", Name(type)); }
  void ShowTutorial() override { Add("ShowTutorial"); }
  void HideTutorial() override { Add("HideTutorial"); }
  void WaitingReset() override { Add("WaitingReset"); }
  void WaitingShow() override { Add("WaitingShow"); }
  // Adds no line to the list; only the latest value is kept, so a test reads lastProgress instead
  // of counting calls.
  void WaitingSetProgress(float progress) override { lastProgress = progress; }
  void WaitingHide() override { Add("WaitingHide"); }
  void FadeHide() override { Add("FadeHide"); }
  void Spawn_notify(const std::string& text, engine::Vec3) override { Add("notify", text); }

  void LoadSound() override { Add("LoadSound"); }
  void stopBGM(int channel, float fade) override { Add("stopBGM", channel, fade); }
  // Only records the call. The countdown is armed by LoadMusic alone, so isMusicLoading does not
  // change here.
  void LoadMusicAndPlay(int index, bool loop) override { Add("LoadMusicAndPlay", index, loop); }
  void LoadMusic(int index) override {
    Add("LoadMusic", index);
    musicBusy_ = musicFrames;
    // A load of zero frames must be done at once, because Tick acts only on a counter above 0 and
    // would never set the flag. A call during a running load starts the countdown over.
    musicDone_ = musicFrames == 0;
  }
  bool isMusicLoading() const override { return !musicDone_; }
  // False both while loading and after a failure; only together with isMusicLoading can a caller
  // tell the two apart.
  bool isMusicLoad_Sucess() const override { return musicDone_ && musicOk; }

  void Load(const std::string& file) override {
    Add("Samples.Load", file);
    contentBusy_ = contentFrames;
    contentDone_ = contentFrames == 0;
  }
  bool isLoading() const override { return !contentDone_; }
  bool isSucess() const override { return contentDone_ && contentOk; }
  // The span points into noteList_, so it holds only until a call made after `notes` has changed,
  // when the resize may move or cut the list.
  std::span<const Orbrook::Data::NoteData> Notes() const override {
    noteList_.resize(notes);
    return noteList_;
  }

  void StartGame(std::span<const Orbrook::Data::NoteData> run) override { Add("StartGame", run.size()); }
  // Counted in spawnerSteps and not listed, so steps leave no lines among the recorded calls.
  void FixedUpdateGame() override { ++spawnerSteps; }
  void ReviveSpawner(int beat) override { Add("ReviveSpawner", beat); }
  void LoadSpawnBall() override { Add("LoadSpawnBall"); }
  void ReviveBasket() override { Add("ReviveBasket"); }
  void NextBackGround() override { Add("NextBackGround"); }
  void InitTop() override { Add("InitTop"); }
  void SpawnEffect(const std::string& name, engine::Vec3, engine::Vec3) override { Add("SpawnEffect", name); }
  bool isDown() const override { return down; }
  float valueX_delta() const override { return delta; }

  // Source and type are written as their enum numbers, so an expected line must contain the
  // integers. The second string is not recorded.
  void Song_Start(const std::string& file, const std::string&, int index, Item_Source source, UnlockType type) override {
    Add("Song_Start", file, index, static_cast<int>(source), static_cast<int>(type));
  }
  void song_click(int index, Item_Source source) override { Add("song_click", index, static_cast<int>(source)); }
  void song_ap(int index) override { Add("song_ap", index); }
  void Song_end(const std::string& file, const std::string&, int index, UnlockType) override {
    Add("Song_end", file, index);
  }
  void Song_fail(const std::string& file, const std::string&, int index, UnlockType, int progress, int score,
                 int playtime) override {
    Add("Song_fail", file, index, progress, score, playtime);
  }
  void Song_result(const std::string& file, const std::string&, int index, UnlockType, int progress, int score,
                   int playtime, int currency) override {
    Add("Song_result", file, index, progress, score, playtime, currency);
  }
  void song_suggest_show(int index) override { Add("song_suggest_show", index); }
  void song_impression(int index) override { Add("song_impression", index); }
  void continue_impression(int index) override { Add("continue_impression", index); }
  void Song_revive(const std::string& file, const std::string&, int index, UnlockType) override {
    Add("Song_revive", file, index);
  }

  // Stays at -1 until the first progress report, which tells "never reported" from a reported 0.
  float lastProgress = -1;
  int spawnerSteps = 0;

 private:
  static const char* Name(UIType type) {
    switch (type) {
      case UIType::Main: return "Main";
      case UIType::Play: return "Play";
      case UIType::End: return "End";
      case UIType::Retry: return "Retry";
      case UIType::Revive: return "Revive";
      case UIType::BallShop: return "BallShop";
    }
    // Reached only by a value outside the cases above. The switch has no default label, so a
    // compiler can warn when a new screen type is not listed.
    return "?";
  }
  // Joins the parts with single spaces through a fold over the comma operator, which runs left to
  // right; `first` keeps a space from leading the line. Stream formatting applies: 0.5f becomes
  // "0.5" and true becomes "1".
  template <class... Parts>
  void Add(const Parts&... parts) {
    std::ostringstream line;
    bool first = true;
    ((line << (first ? "" : " ") << parts, first = false), ...);
    calls.push_back(line.str());
  }

  // Mutable because Notes is const in the interface yet has to resize the list.
  mutable std::vector<Orbrook::Data::NoteData> noteList_;
  int contentBusy_ = 0;
  // Starts true, so before any load isLoading is false and isSucess simply returns contentOk.
  bool contentDone_ = true;
  int musicBusy_ = 0;
  bool musicDone_ = true;
};
