// The console window's log lists, paging, entry texts, frame-rate colours and command line,
// with the console object in a headless scene (no GUI: the lists and commands still work).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/ConsoleClass.h"
#include "console/GMCommandMobileConsole.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessApp.h"

namespace GM = Fennic::GMConsole;
using engine::LogLevel;
using GM::LogInfoFilter;

namespace {

// Exercises the console component in a headless scene, from incoming log messages to the paged
// lists and the command line. Messages written to the engine log reach dicLogs, which files each
// one under VERBOSE and under the list of its kind; LogPage then works out which entries a page
// shows, newest first. RunCommandLine executes gmCommandText and reports through the same log, so
// its results are read back from the lists. The fixture empties the lists after creating the
// console, which lets tests compare whole lists.
class ConsoleWindowTest : public ::testing::Test {
 protected:
  // The console is a reference into the scene, made from app. Members are initialised in
  // declaration order, so app must stay declared before it.
  ConsoleWindowTest() : console(app.World().CreateObject("GMCommand").AddComponent<GM::GMCommandMobileConsole>()) {
    // Drops what was logged while the app and console started; otherwise the exact comparisons
    // would see those messages too.
    console.dicLogs.Clear();
  }

  // The texts of a list, oldest first.
  std::vector<std::string> Texts(LogInfoFilter filter) const {
    std::vector<std::string> texts;
    for (const auto& entry : console.dicLogs.All(filter)) texts.push_back(entry->logString);
    return texts;
  }

  testing_support::HeadlessApp app;
  GM::GMCommandMobileConsole& console;
};

TEST_F(ConsoleWindowTest, EveryLoggedMessageIsListedInVerboseAndInTheListOfItsKind) {
  engine::Log::Write(LogLevel::Warning, "warned");
  // There is no list for asserts: they go to INFO, but the entry keeps its own type, as the
  // logType checks below show.
  engine::Log::Write(LogLevel::Assert, "asserted");
  engine::Log::Write(LogLevel::Error, "failed");
  engine::Log::Write(LogLevel::Exception, "threw");
  engine::Log::Write(LogLevel::Log, "said");
  EXPECT_EQ(Texts(LogInfoFilter::VERBOSE), (std::vector<std::string>{"warned", "asserted", "failed", "threw", "said"}));
  EXPECT_EQ(Texts(LogInfoFilter::WARNING), (std::vector<std::string>{"warned"}));
  EXPECT_EQ(Texts(LogInfoFilter::INFO), (std::vector<std::string>{"asserted", "said"}));
  EXPECT_EQ(Texts(LogInfoFilter::ERROR), (std::vector<std::string>{"failed"}));
  EXPECT_EQ(Texts(LogInfoFilter::EXCEPTION), (std::vector<std::string>{"threw"}));
  EXPECT_EQ(console.dicLogs.All(LogInfoFilter::INFO)[0]->logType, LogLevel::Assert);
  EXPECT_EQ(console.dicLogs.All(LogInfoFilter::VERBOSE)[1]->logType, LogLevel::Assert);

  console.dicLogs.Clear();
  // The cast relies on the filters being numbered from 0 without gaps up to the count.
  for (int f = 0; f < GM::kLogInfoFilterCount; ++f) EXPECT_EQ(console.dicLogs.Count(static_cast<LogInfoFilter>(f)), 0);
}

TEST(ConsoleLogPage, PagesRunNewestFirstTwentyAtATime) {
  struct Case {
    int count, index, newest, oldest;
    bool previous, next;
  };
  // The newest entry is count - 1 - index * 20 and the oldest 19 below it, but not under 0. For 45
  // entries on page 1 that is 44 - 20 = 24 down to 5. A previous page exists when the index is
  // above 0, and a next one when older entries remain, so 40 entries end exactly with page 1.
  const Case cases[] = {
      {45, 0, 44, 25, false, true},
      {45, 1, 24, 5, true, true},
      {45, 2, 4, 0, true, false},
      {1, 0, 0, 0, false, false},
      {40, 1, 19, 0, true, false},
      {0, 0, -1, 0, false, false},
      {5, 2, -36, 0, true, false},  // the list was cleared under page 2: an empty page
  };
  for (const Case& c : cases) {
    const GM::LogPage page = GM::LogPage::Of(c.count, 20, c.index);
    EXPECT_EQ(page.newest, c.newest) << c.count << " " << c.index;
    EXPECT_EQ(page.oldest, c.oldest) << c.count << " " << c.index;
    EXPECT_EQ(page.previous, c.previous) << c.count << " " << c.index;
    EXPECT_EQ(page.next, c.next) << c.count << " " << c.index;
  }
  // Newest is -36 and oldest 0 here, which would count as -35 entries; the size stops at 0
  // instead.
  EXPECT_EQ(GM::LogPage::Of(5, 20, 2).Size(), 0);
}

TEST_F(ConsoleWindowTest, APageHoldsItsEntriesNewestFirst) {
  // Adds straight to the lists without going through the engine log, so each text is also the
  // entry's index.
  for (int i = 0; i < 45; ++i) console.dicLogs.Add(std::to_string(i), "", LogLevel::Log);
  GM::LogPage page;
  // Fills page with the range it used, besides returning the entries.
  const auto entries = console.dicLogs.Page(LogInfoFilter::VERBOSE, 20, 1, page);
  ASSERT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries.front()->logString, "24");
  EXPECT_EQ(entries.back()->logString, "5");
}

TEST_F(ConsoleWindowTest, AListKeepsOnlyItsNewestTwentyThousandEntries) {
  // Five more than the limit, so entries 0 to 4 must be dropped from VERBOSE.
  const int total = static_cast<int>(GM::ConsoleLogLists::kLimit) + 5;
  // Odd numbers become warnings: 10002 of the 20005 entries.
  for (int i = 0; i < total; ++i) console.dicLogs.Add(std::to_string(i), "", i % 2 ? LogLevel::Warning : LogLevel::Log);
  EXPECT_EQ(console.dicLogs.Count(LogInfoFilter::VERBOSE), 20000);
  // Each list is trimmed by its own length. Warnings 1 and 3 have left VERBOSE but still count
  // here, because this list is far below the limit.
  EXPECT_EQ(console.dicLogs.Count(LogInfoFilter::WARNING), total / 2);
  EXPECT_EQ(console.dicLogs.All(LogInfoFilter::VERBOSE).front()->logString, "5");
  GM::LogPage page;
  const auto newest = console.dicLogs.Page(LogInfoFilter::VERBOSE, 20, 0, page);
  EXPECT_EQ(newest.front()->logString, std::to_string(total - 1));
  // 20000 entries at 20 a page make 1000 pages, so index 999 is the last one and ends with the
  // oldest entry.
  const auto oldest = console.dicLogs.Page(LogInfoFilter::VERBOSE, 20, 999, page);
  EXPECT_EQ(oldest.back()->logString, "5");
  EXPECT_FALSE(page.next);
}

TEST(ConsoleLogEntry, ShowsTheMessageCutToItsEndAndTheTraceOnlyInFull) {
  const GM::LogInfo plain{"hello", "at Run()", LogLevel::Log};
  EXPECT_EQ(plain.ShownText(false), "hello\n\n-------------------------");
  EXPECT_EQ(plain.ShownText(true), "hello\n<= at Run()\n-------------------------");
  // With no trace the full form equals the short one, keeping the empty line instead of the arrow.
  EXPECT_EQ((GM::LogInfo{"no trace", "", LogLevel::Log}.ShownText(true)), "no trace\n\n-------------------------");

  std::string long_message(500, 'a');
  // 1500 characters in all. Only the last 999 are shown, so none of the leading a's remain and the
  // end of the message survives.
  long_message += std::string(1000, 'b');
  const std::string shown = (GM::LogInfo{long_message, "", LogLevel::Log}).ShownText(false);
  EXPECT_EQ(shown, std::string(999, 'b') + "\n... (limit show)\n-------------------------");
  // Exactly 1000 characters are still shown whole; the cut begins with the next one.
  EXPECT_EQ((GM::LogInfo{std::string(1000, 'c'), "", LogLevel::Log}).ShownText(false),
            std::string(1000, 'c') + "\n\n-------------------------");

  // Characters, not bytes: a cut never splits one.
  std::string accents;
  for (int i = 0; i < 1001; ++i) accents += "é";
  const std::string cut = (GM::LogInfo{accents, "", LogLevel::Log}).ShownText(false);
  // In UTF-8 each é takes two bytes, so 999 kept characters are 1998 bytes before the first line
  // break.
  EXPECT_EQ(cut.substr(0, cut.find('\n')).size(), 999u * 2);
}

TEST(ConsoleFrameRate, ColoursGreenFromThirtyRedAboveTenYellowBelow) {
  const engine::Color green{0, 1, 0, 1};
  const engine::Color red{1, 0, 0, 1};
  const engine::Color yellow{1, 0.92f, 0.016f, 1};
  EXPECT_EQ(GM::GMCommandMobileConsole::ColorFor(30), green);
  EXPECT_EQ(GM::GMCommandMobileConsole::ColorFor(60), green);
  // The rate is compared unrounded: 29.9 is displayed close to 30 but is still red.
  EXPECT_EQ(GM::GMCommandMobileConsole::ColorFor(29.9), red);
  EXPECT_EQ(GM::GMCommandMobileConsole::ColorFor(20), red);
  EXPECT_EQ(GM::GMCommandMobileConsole::ColorFor(10.1), red);
  // The lower bound belongs to yellow, so red needs more than 10.
  EXPECT_EQ(GM::GMCommandMobileConsole::ColorFor(10), yellow);
  EXPECT_EQ(GM::GMCommandMobileConsole::ColorFor(0), yellow);
}

TEST_F(ConsoleWindowTest, MeasuresTheFrameRateOfRealFramesTwiceASecond) {
  app.App().GetClock().SetSimulatedFrameTime(1.0 / 40);
  // Just over half a second, so one measuring period at 40 frames a second has ended.
  app.RunSeconds(0.55);
  EXPECT_EQ(console.sFPS, "40.0");
  EXPECT_EQ(console.color, (engine::Color{0, 1, 0, 1}));
  // At time scale 0 (the pause panel) real frames go on.
  app.App().GetClock().SetTimeScale(0);
  app.App().GetClock().SetSimulatedFrameTime(1.0 / 20);
  // Long enough for two more measurements: the first still contains frames at the old rate, and
  // the second consists of the slower ones alone.
  app.RunSeconds(1.0);
  EXPECT_EQ(console.sFPS, "20.0");
  EXPECT_EQ(console.color, (engine::Color{1, 0, 0, 1}));
}

struct Probe {
  static std::string Hello(std::string name) { return "hello " + name; }
  static std::string Broken() { throw std::runtime_error("it broke"); }
};

TEST_F(ConsoleWindowTest, TheCommandLineLogsItsResultAsAWarning) {
  console.commands.AddCommandProvider(
      GM::ConsoleClass::Of<Probe>("Probe").Static("hello", &Probe::Hello).Static("broken", &Probe::Broken));
  // The first word is the command and the second its argument; the result only happens to read the
  // same as the line typed.
  console.gmCommandText = "hello world";
  console.RunCommandLine();
  EXPECT_EQ(Texts(LogInfoFilter::WARNING), (std::vector<std::string>{"hello world"}));
  EXPECT_EQ(Texts(LogInfoFilter::INFO), (std::vector<std::string>{"Execute:hello world"}));

  console.gmCommandText = "nope";
  console.RunCommandLine();
  // An unknown command is an answer like any other, so its error text is logged as a warning and
  // not under ERROR.
  EXPECT_EQ(Texts(LogInfoFilter::WARNING).back(), "ERROR: Unknown command \"nope\"");

  console.gmCommandText = "broken";
  // The exception does not leave RunCommandLine: its message is logged as an exception and the
  // console goes on.
  console.RunCommandLine();
  EXPECT_EQ(Texts(LogInfoFilter::EXCEPTION), (std::vector<std::string>{"it broke"}));

  console.dicLogs.Clear();
  // An empty line is not skipped. It logs a notice, then runs and logs its empty result as a
  // warning.
  console.gmCommandText = "";
  console.RunCommandLine();
  EXPECT_EQ(Texts(LogInfoFilter::INFO), (std::vector<std::string>{"Input command are empty", "Execute:"}));
  EXPECT_EQ(Texts(LogInfoFilter::WARNING), (std::vector<std::string>{""}));
}

TEST_F(ConsoleWindowTest, CloseSwitchesTheConsoleOffButKeepsItsLog) {
  console.SetIsshowGM(true);
  // Written in capitals to show that the built-in command ignores case.
  console.gmCommandText = "CLOSE";
  console.RunCommandLine();
  EXPECT_FALSE(console.Enabled());
  EXPECT_FALSE(console.IsshowGM());
  // Listening to the log does not depend on the component being enabled, so messages are still
  // collected after the console is closed.
  engine::Log::Info("after");
  EXPECT_EQ(Texts(LogInfoFilter::INFO).back(), "after");
}

TEST_F(ConsoleWindowTest, TheWindowShowsOrHidesItsBackground) {
  engine::GameObject& background = app.World().CreateObject("Background");
  // Starts hidden, so the first check can only pass if showing the window activated it.
  background.SetActive(false);
  console.objUIBackground = &background;
  console.SetIsshowGM(true);
  EXPECT_TRUE(background.ActiveSelf());
  console.SetIsshowGM(false);
  EXPECT_FALSE(background.ActiveSelf());
}

TEST_F(ConsoleWindowTest, ChoosingAFilterStartsAtItsFirstPageAndPagingStaysInRange) {
  // 45 lines at 20 a page make pages 0 to 2, so two steps forward reach the last page.
  for (int i = 0; i < 45; ++i) engine::Log::Info("line ", i);
  console.NextPage();
  console.NextPage();
  EXPECT_EQ(console.indexPage, 2);
  console.NextPage();  // beyond the last page: clamped
  EXPECT_EQ(console.indexPage, 2);
  console.isShowLogOption = true;
  console.ChooseFilter(LogInfoFilter::INFO);
  EXPECT_EQ(console.indexPage, 0);
  EXPECT_FALSE(console.isShowLogOption);
  // Already on the first page: the index stays at 0 and does not go negative.
  console.PreviousPage();
  EXPECT_EQ(console.indexPage, 0);
  // The same filter again still leaves the choice.
  console.isShowLogOption = true;
  console.ChooseFilter(LogInfoFilter::INFO);
  EXPECT_FALSE(console.isShowLogOption);
}

TEST_F(ConsoleWindowTest, TheConsoleObjectSurvivesSceneLoads) {
  // The fixture only adds the component and never asks for this, so the console itself must mark
  // its object as lasting.
  EXPECT_TRUE(console.GetGameObject().SurvivesSceneLoad());
}

}  // namespace
