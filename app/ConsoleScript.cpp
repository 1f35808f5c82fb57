/*
 * Runs a list of console commands once the game has started, prints their results and can end the
 * program with an exit code. Start installs an after-update hook that asks GameStarted each frame.
 * When the answer is yes, or time runs out, the hook removes itself before anything runs, and Run
 * then takes the lines in order.
 */
#include "app/ConsoleScript.h"

#include <iostream>
#include <memory>

#include "console/ConsoleCommands.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "game/GameControl.h"
#include "game/GameData.h"
#include "screens/CanvasManager.h"

namespace app {

namespace GM = Fennic::GMConsole;

bool ConsoleScript::GameStarted(std::optional<int> song) {
  const GameControl* game = GameControl::Instance();
  if (!game) return false;
  // For song 3, Play with index 3 current counts as started; Play with index 0, or LoadToPlay with
  // index 3, does not.
  if (song) return game->stateCur != GameControl::GameState::LoadToPlay && game->stateCur != GameControl::GameState::Menu &&
                   GameData::curSongIndex == *song;
  switch (game->stateCur) {
    case GameControl::GameState::LoadToPlay: return false;
    case GameControl::GameState::Menu: {
      const CanvasManager* screens = CanvasManager::Instance();
      if (!screens) return false;
      // The Menu state alone is not enough: the main screen must also be active in the hierarchy.
      for (const auto& menu : screens->listMenu) {
        const MonoUIMenu* screen = menu.Get();
        if (screen && screen->UI_Type == UIType::Main && screen->GetGameObject().ActiveInHierarchy()) return true;
      }
      return false;
    }
    default: return true;
  }
}

int ConsoleScript::Run(GM::ConsoleCommands& commands, const std::vector<std::string>& lines, std::ostream& out,
                       bool logResults) {
  int failed = 0;
  for (const std::string& line : lines) {
    std::string result;
    // An exception ends only its own line; the lines after it still run.
    try {
      result = commands.ExecuteCommand(line);
    } catch (const std::exception& error) {
      engine::Log::Exception(error.what());
      result = std::string("ERROR: ") + error.what();
    }
    // Failure is judged by the text's prefix, so errors a command returns count the same as those
    // caught above.
    if (result.starts_with("ERROR: ")) ++failed;
    if (logResults) engine::Log::Warning(result);
    out << result << std::endl;
  }
  return failed;
}

void ConsoleScript::Start(engine::App& app, GM::GMCommandMobileConsole& console, std::vector<std::string> lines,
                          bool stay, std::optional<int> song) {
  // AddHook returns the id only after the lambda has been built, so the lambda reads it later
  // through this shared int.
  auto hook = std::make_shared<int>(0);
  *hook = app.AddHook(engine::FramePhase::AfterUpdate, [&app, hook, stay, song, lines = std::move(lines),
                                                        ref = engine::Ref<GM::GMCommandMobileConsole>(&console)] {
    const bool started = GameStarted(song);
    if (!started && app.GetClock().WallSeconds() < kStartTimeout) return;
    app.RemoveHook(*hook);
    GM::GMCommandMobileConsole* target = ref.Get();
    int failed = 0;
    if (!started || !target) {
      std::cout << "ERROR: the game did not finish starting within " << kStartTimeout << " s" << std::endl;
      failed = 1;
    } else {
      failed = Run(target->commands, lines, std::cout, stay);
    }
    // The count is reduced to 0 or 1: two failed lines out of three still exit with 1.
    if (!stay) app.RequestQuit(failed > 0 ? 1 : 0);
  });
}

}  // namespace app
