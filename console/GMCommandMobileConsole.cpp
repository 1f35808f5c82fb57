/*
 * Feeds the console and reacts to its controls. The log hook lives from Awake to OnDestroy, so
 * messages are kept even while the component is disabled, whereas the GUI pass and the frame-rate
 * routine live from OnEnable to OnDisable. Update sums frame rates that MeasureFrameRate turns
 * into text and colour; the page and filter methods only change state that the next drawing reads.
 */
#include "console/GMCommandMobileConsole.h"

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/gui/ImmediateGui.h"

namespace Fennic::GMConsole {

engine::Color GMCommandMobileConsole::ColorFor(double fps) {
  if (fps >= 30) return {0, 1, 0, 1};
  if (fps > 10) return {1, 0, 0, 1};
  return {1, 0.92f, 0.016f, 1};
}

engine::Color GMCommandMobileConsole::ColorOf(engine::LogLevel level) {
  switch (level) {
    case engine::LogLevel::Error: return {1, 0, 0, 1};
    case engine::LogLevel::Warning: return {1, 0.92f, 0.016f, 1};
    case engine::LogLevel::Exception: return {1, 0, 1, 1};
    default: return {1, 1, 1, 1};
  }
}

void GMCommandMobileConsole::Awake() {
  // The hook passes no trace, so entries that arrive through it have an empty logTrace.
  logHook_ = engine::Log::AddHook([this](engine::LogLevel level, std::string_view message) {
    OnLogCallback(message, {}, level);
  });
  GetGameObject().DontDestroyOnLoad();
  if (!cmdInstance) {
    cmdInstance = std::make_shared<GMCommand>();
    commands.AddCommandProvider(cmdInstance, GMCommand::Type());
  }
}

void GMCommandMobileConsole::OnEnable() {
  engine::App* app = engine::App::Current();
  gui_ = app ? app->GetSubsystem<engine::ImmediateGui>() : nullptr;
  // Without a usable GUI pass_ stays 0, which OnDisable takes as nothing to remove.
  if (gui_ && gui_->Ok()) pass_ = gui_->AddPass([this](engine::GuiFrame& gui) { OnGUI(gui); });
  accum = 0;
  frames = 0;
  measuring_ = StartRoutine(MeasureFrameRate());
}

void GMCommandMobileConsole::OnDisable() {
  if (gui_ && pass_) gui_->RemovePass(pass_);
  pass_ = 0;
  // Stopped here because OnEnable starts a new one; two routines would share and reset the same
  // counters.
  StopRoutine(measuring_);
}

void GMCommandMobileConsole::OnDestroy() { engine::Log::RemoveHook(logHook_); }

void GMCommandMobileConsole::Update() {
  // Real frames: the box shows how smoothly the game draws, also while the pause panel has
  // stopped game time.
  const double frame = engine::Time::unscaledDeltaTime();
  if (frame <= 0) return;
  // Sums rates, not times: frames of 0.01 s and 0.04 s add 100 and 25, giving a reading of 62.5.
  accum += 1 / frame;
  ++frames;
}

engine::Routine GMCommandMobileConsole::MeasureFrameRate() {
  while (true) {
    co_await engine::WaitForSecondsRealtime{frequency};
    // No frame counted: the old reading stays, and 0 / 0 is avoided.
    if (frames == 0) continue;
    const double fps = accum / frames;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", fps);
    sFPS = text;
    color = ColorFor(fps);
    accum = 0;
    frames = 0;
  }
}

void GMCommandMobileConsole::SetIsshowGM(bool show) {
  isshowGM_ = show;
  if (objUIBackground) objUIBackground->SetActive(show);
}

void GMCommandMobileConsole::OnLogCallback(std::string_view logString, std::string_view stackTrace,
                                           engine::LogLevel type) {
  dicLogs.Add(logString, stackTrace, type);
}

void GMCommandMobileConsole::RunCommandLine() {
  const std::string line = gmCommandText;
  if (line.empty()) engine::Log::Info("Input command are empty");
  if (ConsoleText::EqualsIgnoreCase(line, "close")) {
    SetIsshowGM(false);
    SetEnabled(false);
    return;
  }
  try {
    engine::Log::Warning(commands.ExecuteCommand(line));
  } catch (const std::exception& error) {
    // A command that broke: shown like any exception the game logs.
    engine::Log::Exception(error.what());
  }
}

void GMCommandMobileConsole::ChooseFilter(LogInfoFilter filter) {
  // Choosing the current filter again keeps the page and scroll position.
  if (filter != logInfo) {
    logInfo = filter;
    indexPage = 0;
    scrollToTop_ = true;
  }
  isShowLogOption = false;
}

void GMCommandMobileConsole::NextPage() {
  ++indexPage;
  // Needs limitLog above 0; 45 entries at 20 per page give 2, the page with the 5 oldest.
  const int last = dicLogs.Count(logInfo) / limitLog;
  if (indexPage > last) {
    indexPage = last;
    scrollToTop_ = true;
  }
}

void GMCommandMobileConsole::PreviousPage() {
  --indexPage;
  if (indexPage < 0) {
    indexPage = 0;
    scrollToTop_ = true;
  }
}

}  // namespace Fennic::GMConsole
