#pragma once
// The on-screen developer console, drawn with the engine's immediate-mode GUI: a small
// draggable frame-rate box with an "Open GM" button, which opens the full-window "GM Command
// Tool": a command line run through the console's command registry, and a paged list of
// every log message (all of them, or only the infos, warnings, errors or exceptions).
//
// When created it hooks the engine log (every message, from any thread, goes to its lists),
// keeps its object alive across scene loads and registers its command object. It draws and
// measures while its object is active and it is enabled; hiding the object hides the
// console, the command "close" switches it off for the rest of the run. Without a GUI (a
// headless run without a window) it still keeps the log and runs commands.
#include <memory>
#include <string>
#include <string_view>

#include "console/ConsoleCommands.h"
#include "console/ConsoleLogLists.h"
#include "console/GMCommand.h"
#include "console/LogInfoFilter.h"
#include "engine/core/Log.h"
#include "engine/gui/GuiTypes.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class GuiFrame;
class ImmediateGui;
}  // namespace engine

namespace Fennic::GMConsole {

class GMCommandMobileConsole : public engine::Component {
 public:
  // Set by the scene.
  bool render = true;                                // draw nothing at all while false
  engine::Ref<engine::GameObject> objUIBackground;  // shown while the GM window is open

  engine::GuiRect startRect{80, 40, 75, 50};  // the frame-rate box, GUI units
  bool allowDrag = true;
  double frequency = 0.5;  // seconds between two frame-rate readings
  double accum = 0;
  int frames = 0;
  std::string sFPS;
  engine::Color color{1, 1, 1, 1};
  int limitLog = 20;  // entries per page
  int indexPage = 0;
  bool isShowLogOption = false;  // the filter choice is shown instead of the log
  bool isShowLogFull = false;    // entries show their traces
  std::string gmCommandText = "help";
  LogInfoFilter logInfo = LogInfoFilter::VERBOSE;
  ConsoleLogLists dicLogs;
  std::shared_ptr<GMCommand> cmdInstance;
  ConsoleCommands commands;

  [[nodiscard]] bool IsshowGM() const { return isshowGM_; }
  // Opens or closes the GM window, showing or hiding objUIBackground with it.
  void SetIsshowGM(bool show);

  // The log hook: every message the app logs.
  void OnLogCallback(std::string_view logString, std::string_view stackTrace, engine::LogLevel type);
  // "Excecute Command": runs the command line and logs its result as a warning.
  void RunCommandLine();
  // Picks the log list shown (from the filter choice).
  void ChooseFilter(LogInfoFilter filter);
  void NextPage();
  void PreviousPage();

  // The box's colour for a frame rate: green from 30, red above 10, yellow at 10 and below.
  [[nodiscard]] static engine::Color ColorFor(double fps);
  // An entry's colour: red for errors, yellow for warnings, magenta for exceptions.
  [[nodiscard]] static engine::Color ColorOf(engine::LogLevel level);

  // Draws the console (its GUI pass).
  void OnGUI(engine::GuiFrame& gui);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine MeasureFrameRate();
  void DrawFrameRateBox(engine::GuiFrame& gui);
  void DrawWindow(engine::GuiFrame& gui);
  void DrawFilterChoice(engine::GuiFrame& gui);
  void DrawConsole(engine::GuiFrame& gui);
  void DrawLogPage(engine::GuiFrame& gui);

  bool isshowGM_ = false;
  bool scrollToTop_ = false;
  int logHook_ = 0;
  engine::ImmediateGui* gui_ = nullptr;
  int pass_ = 0;
  engine::RoutineHandle measuring_;
};

}  // namespace Fennic::GMConsole
