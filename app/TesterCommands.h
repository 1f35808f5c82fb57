#pragma once
// The developer console's commands for testers: play a song, change stars, unlocks, lives
// and the time scale, flip the loop and speed-up modes, look at the notification schedule,
// the remote values, the record and the game state, test an interstitial, reset the record.
// Each answers a short text; bad input or a command that cannot run now answers an error
// text saying why. The Class.Method table (GameClasses) opens a few static operations of the
// game's classes as well.
#include <memory>
#include <string>
#include <vector>

#include "console/ConsoleClass.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/scene/Ref.h"
#include "game/Item_Source.h"
#include "gameplay/FlagForLoop.h"
#include "gameplay/FlagForSpeed.h"

namespace app {

class TesterCommands {
 public:
  TesterCommands(Fennic::GMConsole::GMCommandMobileConsole& console, FlagForLoop& loop, FlagForSpeed& speed);

  // The provider's operations (all members).
  [[nodiscard]] static const Fennic::GMConsole::ConsoleClass& Type();
  // Static operations of the game's classes, for "Class.Method".
  [[nodiscard]] static std::vector<Fennic::GMConsole::ConsoleClass> GameClasses();

  [[nodiscard]] std::string Help() const;
  [[nodiscard]] std::string HelpFor(const std::string& command) const;
  std::string Play(int song);
  std::string PlayFrom(int song, Item_Source source);
  [[nodiscard]] std::string Songs() const;
  [[nodiscard]] std::string State() const;
  [[nodiscard]] std::string Record() const;
  [[nodiscard]] std::string Stars() const;
  std::string SetStars(int stars);
  std::string AddStars(int stars);
  std::string UnlockSong(int song);
  std::string UnlockSongs(std::vector<int> songs);
  std::string UnlockBall(int ball);
  std::string UnlockAll();
  std::string Lives(int lives);
  [[nodiscard]] std::string TimeScale() const;
  std::string SetTimeScale(double scale);
  std::string Loop();
  std::string SetLoop(bool on);
  std::string Speed();
  std::string SetSpeed(bool on);
  [[nodiscard]] std::string Notifications() const;
  [[nodiscard]] std::string Remote() const;
  std::string Interstitial();
  std::string ResetRecord();
  std::string ResetRecordConfirmed(const std::string& confirm);
  std::string Gm(bool open);
  // The player's own songs: import a file as a drop on the window would, list them.
  std::string Import(const std::string& path);
  [[nodiscard]] std::string MySongsList() const;

 private:
  std::string Flip(DeveloperFlag* flag, bool UserData::*mode, const bool* wanted);

  engine::Ref<Fennic::GMConsole::GMCommandMobileConsole> console_;
  engine::Ref<FlagForLoop> loop_;
  engine::Ref<FlagForSpeed> speed_;
};

}  // namespace app
