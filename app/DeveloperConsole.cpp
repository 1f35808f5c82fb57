/*
 * Makes the console object with its tester commands and switches, hooks up its key and starts the
 * command lines. A call that finds a console returns it before any of this, so the commands and
 * the key handler are registered once and the later call's options have no effect. Hiding and
 * showing work on the object's active state.
 */
#include "app/DeveloperConsole.h"

#include <memory>

#include "app/ConsoleScript.h"
#include "app/TesterCommands.h"
#include "app/wiring/ConsolePresence.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/core/App.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace app {

namespace GM = Fennic::GMConsole;

GM::GMCommandMobileConsole& AttachDeveloperConsole(engine::App& app, const ConsoleOptions& options) {
  engine::World& world = app.GetWorld();
  // The true makes the search cover inactive objects, since a run without the developer option
  // leaves the console hidden.
  if (auto* existing = world.FindObjectOfType<GM::GMCommandMobileConsole>(true)) return *existing;

  engine::GameObject& object = world.CreateObject("GMCommand");
  auto& console = object.AddComponent<GM::GMCommandMobileConsole>();
  // The loop and speed-up switches, clicked by the commands "loop" and "speed".
  auto& loop = world.CreateObject("FlagForLoop", &object).AddComponent<FlagForLoop>();
  auto& speed = world.CreateObject("FlagForSpeed", &object).AddComponent<FlagForSpeed>();
  console.commands.AddCommandProvider(std::make_shared<TesterCommands>(console, loop, speed), TesterCommands::Type());
  for (const auto& type : TesterCommands::GameClasses()) console.commands.AddClass(type);
  if (options.developer) {
    // BuildServiceObjects later looks for this component to tell a developer run from others.
    object.AddComponent<DeveloperRun>();
  } else {
    object.SetActive(false);
  }

  app.GetInput().AddKeyHandler(kConsoleTogglePriority, [ref = engine::Ref<GM::GMCommandMobileConsole>(&console)](
                                                           const engine::KeyEvent& event) {
    // Repeats from a held key are passed over, or the console would flip on and off while the key
    // stays down.
    if (event.key != engine::Key::Backquote || !event.down || event.repeat) return false;
    if (GM::GMCommandMobileConsole* shown = ref.Get()) ToggleDeveloperConsole(*shown);
    return true;
  });
  if (!options.lines.empty()) ConsoleScript::Start(app, console, options.lines, options.stay, options.song);
  return console;
}

void ToggleDeveloperConsole(GM::GMCommandMobileConsole& console) {
  // Being switched off is separate from being hidden: a hidden console passes this test and can be
  // shown again.
  if (!console.Enabled()) return;
  engine::GameObject& object = console.GetGameObject();
  object.SetActive(!object.ActiveSelf());
}

}  // namespace app
