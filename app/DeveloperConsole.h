#pragma once
// The developer console in the game: one console object for the whole run (made before the
// first scene, kept across scene loads) with the tester commands and the Class.Method table,
// hidden unless asked for. The backquote key shows or hides it in any run, also while one
// of its fields has the keyboard. Command lines given on the command line run once the game
// has started (ConsoleScript).
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}
namespace Fennic::GMConsole {
class GMCommandMobileConsole;
}

namespace app {

struct ConsoleOptions {
  bool developer = false;          // show the frame-rate box from the start
  std::vector<std::string> lines;  // run after start-up, results printed
  bool stay = false;               // keep running after the lines instead of quitting
  std::optional<int> song;         // the song the run opens (--song): the lines wait for it
};

// Above the developer GUI's own input.
inline constexpr int kConsoleTogglePriority = 200000;

// Makes the console in `app`'s world, or returns the one already there.
Fennic::GMConsole::GMCommandMobileConsole& AttachDeveloperConsole(engine::App& app, const ConsoleOptions& options);

// Shows or hides the console; nothing once the command "close" switched it off.
void ToggleDeveloperConsole(Fennic::GMConsole::GMCommandMobileConsole& console);

}  // namespace app
