// The console's drawing.
#include "console/GMCommandMobileConsole.h"

#include <array>
#include <utility>

#include "engine/gui/GuiFrame.h"

namespace Fennic::GMConsole {
namespace {

const engine::GuiTextStyle kLabel{.color = {1, 1, 1, 1}, .centred = true, .wrap = false};
constexpr std::string_view kRule = "______________________________________________________________________________";

}  // namespace

void GMCommandMobileConsole::OnGUI(engine::GuiFrame& gui) {
  if (!render) return;
  if (isshowGM_) {
    DrawWindow(gui);
  } else {
    DrawFrameRateBox(gui);
  }
}

void GMCommandMobileConsole::DrawFrameRateBox(engine::GuiFrame& gui) {
  // The background is the reading's colour at 45 %: green {0, 1, 0} becomes {0, 0.45, 0}, while
  // the tint keeps it in full.
  const engine::GuiWindowStyle style{.titleBar = false,
                                     .movable = allowDrag,
                                     .scrollbar = false,
                                     .background = engine::Color{color.r * 0.45f, color.g * 0.45f, color.b * 0.45f, 0.85f},
                                     .tint = color};
  if (gui.BeginWindow("##FrameRate", startRect, style)) {
    gui.Label(" " + sFPS + " FPS\n", kLabel);
    // Placed from the bottom edge: a 75 by 50 box puts the button at y 28, 71 wide, with 2 units
    // left below it.
    if (gui.ButtonAt("Open GM", {2, startRect.height - 22, startRect.width - 4, 20})) SetIsshowGM(true);
  }
  gui.EndWindow();
}

void GMCommandMobileConsole::DrawWindow(engine::GuiFrame& gui) {
  engine::GuiRect whole;
  if (gui.BeginWindow("GM Command Tool", whole, {.fullScreen = true})) {
    if (isShowLogOption) {
      DrawFilterChoice(gui);
    } else {
      DrawConsole(gui);
    }
  }
  gui.EndWindow();
}

void GMCommandMobileConsole::DrawFilterChoice(engine::GuiFrame& gui) {
  // The array size is fixed by kLogInfoFilterCount: a missing row would become a null caption with
  // VERBOSE, since omitted elements are zeroed.
  static constexpr std::array<std::pair<const char*, LogInfoFilter>, kLogInfoFilterCount> choices{{
      {"Verbose", LogInfoFilter::VERBOSE},
      {"Info", LogInfoFilter::INFO},
      {"Warning", LogInfoFilter::WARNING},
      {"Error", LogInfoFilter::ERROR},
      {"Exception", LogInfoFilter::EXCEPTION},
  }};
  gui.Label("Show Log option:", kLabel);
  for (const auto& [caption, filter] : choices) {
    if (gui.Button(caption, {-1, 0})) ChooseFilter(filter);
  }
}

void GMCommandMobileConsole::DrawConsole(engine::GuiFrame& gui) {
  gui.Label("Show Log Type", {.centred = false, .wrap = false});
  gui.SameLine();
  if (gui.Button(FilterName(logInfo))) isShowLogOption = true;
  gui.Label(kRule, {.wrap = false});

  bool run = gui.TextField("command", gmCommandText, -gui.ButtonWidth("Excecute Command"));
  gui.SameLine();
  // Button stands before run because || stops early: the other way round, the button would not be
  // drawn in the frame where the text field reports a run.
  run = gui.Button("Excecute Command", {-1, 0}) || run;
  if (run) RunCommandLine();

  gui.BeginScrollArea("log", {0, -gui.RowHeight()}, scrollToTop_);
  // Cleared before DrawLogPage, whose page buttons may set it again; that request then survives
  // until the next frame's BeginScrollArea.
  scrollToTop_ = false;
  DrawLogPage(gui);
  gui.EndScrollArea();

  if (gui.Button("Clear Logs")) dicLogs.Clear();
  gui.SameLine();
  gui.Toggle(isShowLogFull ? "Show Logs Normal" : "Show Logs Full  ", isShowLogFull);
  gui.SameLine();
  if (gui.Button("Close GM")) SetIsshowGM(false);
}

void GMCommandMobileConsole::DrawLogPage(engine::GuiFrame& gui) {
  LogPage page;
  // By the arithmetic of LogPage::Of, 45 entries at 20 per page give page 1 the indexes 24 down to
  // 5 and both buttons, page 2 the indexes 4 down to 0 and no next.
  const auto entries = dicLogs.Page(logInfo, limitLog, indexPage, page);
  for (const auto& entry : entries) gui.Text(entry->ShownText(isShowLogFull), ColorOf(entry->logType));
  // The flags in page are read before the buttons, so a click changes indexPage for the next frame
  // while this one keeps its entries.
  if (page.previous && gui.Button("Previous Page")) PreviousPage();
  if (page.previous && page.next) gui.SameLine();
  if (page.next && gui.Button("Next Page")) NextPage();
}

}  // namespace Fennic::GMConsole
