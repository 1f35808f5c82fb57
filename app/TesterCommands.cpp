/*
 * Carries out the testers' console commands on the running game. A static table ties each command
 * name to a member function, and each function looks up the player record, the game scene or the
 * scene's services when it is called, because these may not be there yet. What cannot be done ends
 * in a ConsoleCommandException whose text tells the tester why. The star and unlock commands share
 * one order: check the input, change the record in memory, save it, then fill the open main screen
 * again.
 */
#include "app/TesterCommands.h"

#include <algorithm>
#include <climits>

#include "app/ConsoleEnums.h"
#include "app/ConsoleLinks.h"
#include "console/ConsoleCommandException.h"
#include "console/DebugGUI.h"
#include "console/ConsoleTypeOf.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/Development.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "game/MySongs.h"
#include "gameplay/BasketControl.h"
#include "gameplay/PlayDisplay.h"
#include "platform/NotificationService.h"
#include "screens/CanvasManager.h"
#include "screens/UI_Import.h"
#include "screens/SceneLoads.h"

namespace app {
namespace {

namespace GM = Fennic::GMConsole;
using GM::ConsoleCommandException;

// Throws instead of handing out a null record. Fetch the reference anew in each command:
// ResetRecordConfirmed replaces the object behind GameData::userData, which leaves older
// references dangling.
UserData& LoadedRecord() {
  if (!GameData::userData) throw ConsoleCommandException("The player record is not loaded yet (the game scene loads it)");
  return *GameData::userData;
}

GameControl& Game() {
  GameControl* game = GameControl::Instance();
  if (!game) throw ConsoleCommandException("The game scene is not running yet");
  return *game;
}

// Accepts catalogue songs only. With 40 songs, 39 passes, while 40 and -1 throw. It must run
// before a number is used as an index or put through SongName.
void CheckSong(int song) {
  if (song < 0 || song >= GameData::SongCount()) {
    throw ConsoleCommandException(engine::Concat("No song ", song, ": songs are 0 to ", GameData::SongCount() - 1));
  }
}

std::string SongName(int song) { return engine::Concat(song, " (", GameData::TitleOf(song), ")"); }

// Turns a failed save into an error, so that no command reports success for it. Callers have
// already changed the record in memory by then, and nothing here takes that change back.
void Save() {
  if (!GameData::Save()) throw ConsoleCommandException("The player record could not be saved (see the log)");
}

// The main screen shows stars and locks: fill it again when it is open.
void RefreshMenu() {
  CanvasManager* screens = CanvasManager::Instance();
  if (!screens) return;
  for (const auto& menu : screens->listMenu) {
    MonoUIMenu* screen = menu.Get();
    // A reference in the list may be empty, hence the null test. A main screen that is not active
    // is passed over, so a command typed elsewhere does not call Show for it.
    if (screen && screen->UI_Type == UIType::Main && screen->GetGameObject().ActiveInHierarchy()) {
      screens->Show(UIType::Main, true);
      return;
    }
  }
}

// One number holds four kinds of lock: 0 is open, -1 is a video, values up to 1000 are a price in
// stars, and larger ones are seconds after install. So 250 gives "250 stars" and 86400 gives
// "unlocks 24 h after install"; the division drops part hours.
std::string LockText(int lock) {
  if (lock == 0) return "unlocked";
  if (lock == -1) return "video";
  if (lock <= 1000) return engine::Concat(lock, " stars");
  return engine::Concat("unlocks ", lock / 3600, " h after install");
}

// Null when no App is running. The services belong to the App's current world, so callers ask
// again each time rather than keep the pointer.
engine::SceneServices* Services() {
  engine::App* app = engine::App::Current();
  return app ? &app->GetWorld().Services() : nullptr;
}

}  // namespace

// The console and both switches are held as Refs, not owned. Each use tests for null first, since
// the objects can be gone while this provider is still asked for answers.
TesterCommands::TesterCommands(GM::GMCommandMobileConsole& console, FlagForLoop& loop, FlagForSpeed& speed)
    : console_(&console), loop_(&loop), speed_(&speed) {}

// Built once, on the first call, and shared by reference afterwards. A name listed twice is one
// command with two parameter lists: "stars" reads the number and "stars 50" sets it. A new command
// needs a row here besides its member function.
const GM::ConsoleClass& TesterCommands::Type() {
  static const GM::ConsoleClass type =
      GM::ConsoleClass::Of<TesterCommands>("TesterCommands")
          .Member("help", &TesterCommands::Help, "every command and its parameter types")
          .Member("help", &TesterCommands::HelpFor, "one command's parameter lists")
          .Member("play", &TesterCommands::Play, "play song N of the catalogue")
          .Member("play", &TesterCommands::PlayFrom, "play song N, reported as started from a source")
          .Member("songs", &TesterCommands::Songs, "the catalogue: number, title, lock")
          .Member("import", &TesterCommands::Import, "import a music file into My songs, as a drop on the window")
          .Member("mysongs", &TesterCommands::MySongsList, "My songs: number (mine:N), song index, title, artist")
          .Member("state", &TesterCommands::State, "the game state and the song")
          .Member("record", &TesterCommands::Record, "the player record as it is saved")
          .Member("stars", &TesterCommands::Stars, "the player's stars")
          .Member("stars", &TesterCommands::SetStars, "set the player's stars")
          .Member("addstars", &TesterCommands::AddStars, "add stars (a negative number takes away)")
          .Member("unlocksong", &TesterCommands::UnlockSong, "unlock song N")
          .Member("unlocksong", &TesterCommands::UnlockSongs, "unlock the songs of a list, e.g. (3 4 5)")
          .Member("unlockball", &TesterCommands::UnlockBall, "give the player ball N")
          .Member("unlockall", &TesterCommands::UnlockAll, "unlock every song and ball")
          .Member("lives", &TesterCommands::Lives, "set the lives left in the run")
          .Member("timescale", &TesterCommands::TimeScale, "the game's time scale")
          .Member("timescale", &TesterCommands::SetTimeScale, "set the time scale (0 stops game time, 1 is normal)")
          .Member("loop", &TesterCommands::Loop, "flip loop mode (songs start again when they end)")
          .Member("loop", &TesterCommands::SetLoop, "set loop mode")
          .Member("speed", &TesterCommands::Speed, "flip speed-up mode (balls get faster)")
          .Member("speed", &TesterCommands::SetSpeed, "set speed-up mode")
          .Member("notifications", &TesterCommands::Notifications, "the scheduled local notifications")
          .Member("remote", &TesterCommands::Remote, "the remote configuration values")
          .Member("interstitial", &TesterCommands::Interstitial, "show a test interstitial ad now")
          .Member("resetrecord", &TesterCommands::ResetRecord, "erase the player record (asks for confirm)")
          .Member("resetrecord", &TesterCommands::ResetRecordConfirmed, "with \"confirm\": erase the player record")
          .Member("gm", &TesterCommands::Gm, "open or close the GM window");
  return type;
}

// The entries that take a song number run CheckSong first, as the number comes straight from typed
// text. Save calls LoadedRecord only for its exception, so saving without a record answers an
// error.
std::vector<GM::ConsoleClass> TesterCommands::GameClasses() {
  return {
      GM::ConsoleClass::Of<GameData>("GameData")
          .Static("SongCount", &GameData::SongCount)
          .Static("TitleOf", [](int song) { CheckSong(song); return GameData::TitleOf(song); })
          .Static("GetUnlockType", [](int song) { CheckSong(song); return GameData::GetUnlockType(song); })
          .Static("GetSongRandom", &GameData::GetSongRandom)
          .Static("Save", [] { LoadedRecord(); return GameData::Save(); }),
      GM::ConsoleClass::Of<Development>("Development")
          .Static("SetActiveLog", &Development::SetActiveLog)
          .Static("Log", [](std::string text) { Development::Log(text); }),
      GM::ConsoleClass::Of<GM::DebugGUI>("DebugGUI").Static("Log", [](std::string text) { GM::DebugGUI::Log(text); }),
      GM::ConsoleClass::Of<engine::Time>("Time")
          .Static("timeScale", &engine::Time::timeScale)
          .Static("time", &engine::Time::time)
          .Static("unscaledTime", &engine::Time::unscaledTime)
          .Static("frameCount", &engine::Time::frameCount),
  };
}

std::string TesterCommands::Help() const {
  const GM::GMCommandMobileConsole* console = console_.Get();
  return console ? console->commands.HelpText() : "";
}

// An empty help text stands for an unknown command, so a registered command must yield some text
// to be found here. A console that is gone ends in the same error.
std::string TesterCommands::HelpFor(const std::string& command) const {
  const GM::GMCommandMobileConsole* console = console_.Get();
  const std::string text = console ? console->commands.HelpText(command) : "";
  if (text.empty()) throw ConsoleCommandException("No command \"" + command + "\"; help lists them all");
  return text;
}

std::string TesterCommands::Import(const std::string& path) {
  UI_Import* import = console_ ? console_->GetWorld().FindObjectOfType<UI_Import>() : nullptr;
  if (!import) throw ConsoleCommandException("This scene has no song import");
  // With a GameControl present, any state but Menu refuses the import. Without one there is no run
  // to disturb, and the import goes ahead.
  if (GameControl::Instance() && GameControl::Instance()->stateCur != GameControl::GameState::Menu) {
    throw ConsoleCommandException("A run is going on; import from the song list");
  }
  import->Import(path);
  // The answer only names the path; it says nothing about whether the file could be imported.
  return "Importing " + path;
}

std::string TesterCommands::MySongsList() const {
  if (MySongs::Count() == 0) return "My songs is empty";
  std::string list;
  // Each line shows both numbers of a song: its place in the list and its song index, which is
  // FirstIndex() plus that place. If FirstIndex() were 1000, the third entry would read "mine:2
  // (song 1002)".
  for (int n = 0; n < MySongs::Count(); ++n) {
    const MySong& song = MySongs::List()[static_cast<size_t>(n)];
    list += engine::Concat("mine:", n, " (song ", MySongs::FirstIndex() + n, "): ", song.title,
                           song.artist.empty() ? "" : " by " + song.artist, "\n");
  }
  // The empty list returned early above, so there is a last newline to take off.
  list.pop_back();
  return list;
}

std::string TesterCommands::Play(int song) { return PlayFrom(song, Item_Source::Songlist); }

std::string TesterCommands::PlayFrom(int song, Item_Source source) {
  // The number is checked before the game scene is looked up, so a bad number is reported even
  // when no game is running.
  CheckSong(song);
  GameControl& game = Game();
  // Loading, playing and the revive offer refuse a new song. Every other state, such as Menu, goes
  // on to Play.
  switch (game.stateCur) {
    case GameControl::GameState::LoadToPlay: throw ConsoleCommandException("A song is loading; wait for it");
    case GameControl::GameState::Play:
    case GameControl::GameState::Revive: throw ConsoleCommandException("A run is going on; finish it or leave it first");
    default: break;
  }
  game.Play(song, source);
  return "Playing song " + SongName(song);
}

std::string TesterCommands::Songs() const {
  std::string list;
  for (int song = 0; song < GameData::SongCount(); ++song) {
    // With a record the lock is the player's own, so songs already opened show as unlocked. Before
    // the record is loaded the catalogue's lock is shown instead, which lets the command work in
    // any scene.
    const int lock = GameData::userData ? GameData::userData->CheckUnlock(song) : GameData::LockBy[static_cast<size_t>(song)];
    list += engine::Concat(song, ": ", GameData::SongNameList[static_cast<size_t>(song)], " [", LockText(lock), "]\n");
  }
  // An empty catalogue leaves the text empty, and pop_back on an empty string is undefined.
  if (!list.empty()) list.pop_back();
  return list;
}

std::string TesterCommands::State() const {
  const GameControl& game = Game();
  std::string text = GM::ConsoleResultText(game.stateCur);
  // The catalogue is tried first, then My songs, where the list number is the index less
  // FirstIndex(), the reverse of the sum in MySongsList. An index found in neither leaves just the
  // state in the answer.
  if (GameData::curSongIndex >= 0 && GameData::curSongIndex < GameData::SongCount()) {
    text += ", song " + SongName(GameData::curSongIndex);
  } else if (const MySong* mine = MySongs::AtIndex(GameData::curSongIndex)) {
    text += engine::Concat(", song ", GameData::curSongIndex, " (", mine->title, ", mine:",
                           GameData::curSongIndex - MySongs::FirstIndex(), ")");
  }
  return text;
}

std::string TesterCommands::Record() const { return LoadedRecord().ToJson(); }

std::string TesterCommands::Stars() const { return engine::Concat("Stars: ", LoadedRecord().coin); }

// The answer comes from Stars(), so it shows what the record now holds rather than the number
// typed. AddStars ends here too and shares the save and the refresh.
std::string TesterCommands::SetStars(int stars) {
  UserData& record = LoadedRecord();
  if (stars < 0) throw ConsoleCommandException("Stars cannot be negative");
  record.coin = stars;
  Save();
  RefreshMenu();
  return Stars();
}

std::string TesterCommands::AddStars(int stars) {
  UserData& record = LoadedRecord();
  // Added in long long because the int sum could overflow: 2147483000 + 1000 is above INT_MAX
  // (2147483647) and is refused below. Likewise 30 stars and -50 give -20, which is refused as
  // more than the player has. What passes both tests fits the cast.
  const long long total = static_cast<long long>(record.coin) + stars;
  if (total < 0) throw ConsoleCommandException(engine::Concat("The player has only ", record.coin, " stars"));
  if (total > INT_MAX) throw ConsoleCommandException("That is more stars than the record can hold");
  return SetStars(static_cast<int>(total));
}

std::string TesterCommands::UnlockSong(int song) {
  CheckSong(song);
  UserData& record = LoadedRecord();
  // CheckUnlock gives 0 for an open song; returning here skips a needless save and refresh.
  if (record.CheckUnlock(song) == 0) return "Song " + SongName(song) + " was already unlocked";
  record.Unlock(song);
  Save();
  RefreshMenu();
  return "Song " + SongName(song) + " unlocked";
}

std::string TesterCommands::UnlockSongs(std::vector<int> songs) {
  // All numbers are checked before the first unlock, so one bad number in the list leaves the
  // record untouched. The count in the answer is the length of the list, songs that were already
  // open included.
  for (int song : songs) CheckSong(song);
  UserData& record = LoadedRecord();
  for (int song : songs) record.Unlock(song);
  Save();
  RefreshMenu();
  return engine::Concat("Unlocked ", songs.size(), " songs");
}

std::string TesterCommands::UnlockBall(int ball) {
  UserData& record = LoadedRecord();
  const int balls = static_cast<int>(record.listBallUnlocked.size());
  if (ball < 0 || ball >= balls) throw ConsoleCommandException(engine::Concat("No ball ", ball, ": balls are 0 to ", balls - 1));
  // 0 marks a ball as owned, the same value UnlockAll fills in. The list's length sets the range:
  // five entries allow balls 0 to 4.
  record.listBallUnlocked[static_cast<size_t>(ball)] = 0;
  Save();
  RefreshMenu();
  return engine::Concat("Ball ", ball, " is the player's");
}

std::string TesterCommands::UnlockAll() {
  UserData& record = LoadedRecord();
  // Only catalogue songs are walked. The single save after both steps writes songs and balls
  // together.
  for (int song = 0; song < GameData::SongCount(); ++song) record.Unlock(song);
  std::fill(record.listBallUnlocked.begin(), record.listBallUnlocked.end(), 0);
  Save();
  RefreshMenu();
  return "Every song and ball unlocked";
}

std::string TesterCommands::Lives(int lives) {
  GameControl& game = Game();
  if (game.stateCur != GameControl::GameState::Play && game.stateCur != GameControl::GameState::Tutorial) {
    throw ConsoleCommandException("Lives are set during a run");
  }
  // The cast gives null both for a missing basket and for one of another type, so a single test
  // covers them. A basket that has already died is refused too.
  auto* basket = dynamic_cast<BasketControl*>(game.basketControl.Get());
  if (!basket || basket->isDie) throw ConsoleCommandException("The basket has no lives left to set");
  if (lives < 1 || lives > 999) throw ConsoleCommandException("Lives are 1 to 999");
  basket->life = lives;
  // The display is told separately from the basket, and only if the scene offers one.
  if (PlayDisplay* display = basket->GetWorld().Services().Find<PlayDisplay>()) display->SetLife(lives);
  return engine::Concat("Lives: ", lives);
}

std::string TesterCommands::TimeScale() const {
  return "Time scale: " + GM::ConsoleResultText(engine::Time::timeScale());
}

std::string TesterCommands::SetTimeScale(double scale) {
  // Both ends are accepted: 0 stops game time and 100 is the fastest. The answer is read back from
  // the engine's clock.
  if (scale < 0 || scale > 100) throw ConsoleCommandException("The time scale is 0 to 100");
  engine::Time::SetTimeScale(scale);
  return TimeScale();
}

// Shared by the loop and speed commands; `mode` picks the record's field that tells whether the
// switch is on. A null `wanted` always clicks. Otherwise it clicks only when the field differs:
// "loop true" with loop mode already on must not click, as that would flip it off.
std::string TesterCommands::Flip(DeveloperFlag* flag, bool UserData::*mode, const bool* wanted) {
  UserData& record = LoadedRecord();
  if (!flag) throw ConsoleCommandException("The developer switches are gone");
  if (!wanted || record.*mode != *wanted) flag->OnClick();
  return flag->StateText();
}

std::string TesterCommands::Loop() { return Flip(loop_.Get(), &UserData::isLoop, nullptr); }
std::string TesterCommands::SetLoop(bool on) { return Flip(loop_.Get(), &UserData::isLoop, &on); }
std::string TesterCommands::Speed() { return Flip(speed_.Get(), &UserData::isIncreaseSpeed, nullptr); }
std::string TesterCommands::SetSpeed(bool on) { return Flip(speed_.Get(), &UserData::isIncreaseSpeed, &on); }

std::string TesterCommands::Notifications() const {
  // The trailing newlines come off one by one; the loop tests for empty first because back() needs
  // a character.
  std::string table = platform::NotificationService::Instance().FormatTable();
  while (!table.empty() && table.back() == '\n') table.pop_back();
  return table;
}

std::string TesterCommands::Remote() const {
  const engine::SceneServices* services = Services();
  const RemoteValuesView* remote = services ? services->Find<RemoteValuesView>() : nullptr;
  // No view means that the configuration has not started, which is an error. A view without values
  // is a normal answer, given below.
  if (!remote) throw ConsoleCommandException("Remote configuration has not started in this scene");
  std::string text;
  for (const auto& [key, value] : remote->RemoteValues()) text += key + " = " + value + "\n";
  if (text.empty()) return "No remote values";
  text.pop_back();
  return text;
}

std::string TesterCommands::Interstitial() {
  engine::SceneServices* services = Services();
  InterstitialTest* ads = services ? services->Find<InterstitialTest>() : nullptr;
  if (!ads) throw ConsoleCommandException("There is no ad layer in this scene");
  // The outcome arrives through this callback and goes to the log, as the command has answered by
  // then or cannot wait for it. It captures nothing, so it does not depend on this object still
  // existing.
  ads->ShowTestInterstitial([](bool shown) {
    engine::Log::Warning(shown ? "Test interstitial shown" : "Test interstitial: no ad was shown");
  });
  return "Test interstitial requested";
}

// Always throws and never returns a text; ResetRecordConfirmed uses it to refuse any word other
// than "confirm".
std::string TesterCommands::ResetRecord() {
  throw ConsoleCommandException("This erases the player's stars, unlocks and results; run \"resetrecord confirm\" to do it");
}

std::string TesterCommands::ResetRecordConfirmed(const std::string& confirm) {
  if (confirm != "confirm") return ResetRecord();
  // Called for its exception alone: there must be a loaded record to replace.
  LoadedRecord();
  GameData::userData = std::make_unique<UserData>(UserData::NewRecord());
  // Saved before the start scene is loaded, so a failed save throws and the scene stays as it is.
  // The scene is loaded only when a game is running.
  Save();
  // Every screen shows the new record once the game starts again from the splash.
  if (GameControl::Instance()) screens::LoadScene(screens::kStartScene);
  return "The player record was reset";
}

std::string TesterCommands::Gm(bool open) {
  GM::GMCommandMobileConsole* console = console_.Get();
  if (!console) return "";
  // The object is made active before the window is switched on. Closing only switches the window
  // off and leaves the object active.
  if (open) console->GetGameObject().SetActive(true);
  console->SetIsshowGM(open);
  return open ? "GM window open" : "GM window closed";
}

}  // namespace app
