#pragma once
// Console lines given on the command line (--console "LINE"): once the game has started
// (the main screen is up or a song has loaded; when the run opens a song of its own, that
// song has loaded) each line runs through the
// console's commands and its result is printed on a line of its own; then the game quits,
// with status 1 if any line answered an error text (or a command failed), else 0. With
// `stay` the game keeps running and the results also go to the log, where the console's
// window shows them.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class App;
}
namespace Fennic::GMConsole {
class ConsoleCommands;
class GMCommandMobileConsole;
}  // namespace Fennic::GMConsole

namespace app {

class ConsoleScript {
 public:
  // Seconds of real time the game gets to start before the lines give up.
  static constexpr double kStartTimeout = 120;

  static void Start(engine::App& app, Fennic::GMConsole::GMCommandMobileConsole& console, std::vector<std::string> lines,
                    bool stay, std::optional<int> song = std::nullopt);
  // Whether the game scene runs and shows the main screen or a loaded song (that `song`).
  [[nodiscard]] static bool GameStarted(std::optional<int> song = std::nullopt);
  // Runs the lines in order, printing each result; answers how many failed.
  static int Run(Fennic::GMConsole::ConsoleCommands& commands, const std::vector<std::string>& lines, std::ostream& out,
                 bool logResults);
};

}  // namespace app
