// The desktop user timer, against a stand-in systemctl that records its calls.
#include "platform/UserTimer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

using platform::UserTimer;

// A file that does not exist reads as an empty string, so a search in it fails the test with no
// separate check, and a systemctl that was never called has an empty call list.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The newline that ends the last call adds no empty entry, so the size of the result equals the
// number of calls.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A systemctl that writes each call's arguments as a line; `managerUp` false answers the
// availability check with a failure, as on a machine without a user instance.
struct FakeSystemctl {
  // Must stay the first member, since the two paths below are built from it.
  testing_support::TempDir dir;
  std::filesystem::path program = dir / "systemctl";
  std::filesystem::path calls = dir / "calls";

  // The script joins its arguments with "$*", so one call is one comparable line. In the failing
  // form it exits with 1 when the second argument is `--quiet`, which the availability check
  // passes; other calls, such as `--user daemon-reload`, have a verb there and succeed.
  explicit FakeSystemctl(bool managerUp = true) {
    std::ofstream(program) << "#!/bin/sh\necho \"$*\" >> '" << calls.string() << "'\n"
                           << (managerUp ? "" : "[ \"$2\" = --quiet ] && exit 1\n") << "exit 0\n";
    ::chmod(program.c_str(), 0755);
  }
  [[nodiscard]] std::vector<std::string> Calls() const { return Lines(ReadAll(calls)); }
};

// The command holds a space, double quotes, a percent sign and a dollar sign on purpose, so that
// the ExecStart line checked below exercises the quoting.
platform::UserTimerSettings Settings(const FakeSystemctl& fake, const std::filesystem::path& unitDir) {
  return {.unit = "netswish-notifications",
          .description = "Net Swish notifications",
          .command = {"/opt/Net Swish/netswish", "--deliver-notifications", "--data-dir", "/home/a \"b\"/100%$x"},
          .unitDir = unitDir,
          .systemctl = fake.program.string()};
}

TEST(UserTimer, ArmsAPersistentTimerAtTheTimeAndRemovesIt) {
  FakeSystemctl fake;
  testing_support::TempDir units;
  UserTimer timer(Settings(fake, units.Path()));
  timer.Arm(1'800'000'000);
  // Arm leaves the work to a worker thread. The files and the recorded calls may be read only
  // after Flush has waited for it.
  timer.Flush();

  const std::string unit = ReadAll(timer.TimerFile());
  // 1,800,000,000 seconds are 20,833 days and 8 hours after the start of 1970, which is this date
  // at 08:00 UTC.
  EXPECT_NE(unit.find("OnCalendar=2027-01-15 08:00:00 UTC\n"), std::string::npos) << unit;
  EXPECT_NE(unit.find("Persistent=true\n"), std::string::npos) << unit;
  EXPECT_NE(unit.find("WantedBy=timers.target\n"), std::string::npos) << unit;
  const std::string service = ReadAll(timer.ServiceFile());
  // Each argument stands in its own quotes. Inner quotes get a backslash, and % and $ are doubled
  // because systemd would otherwise expand them as specifiers and variables.
  EXPECT_NE(service.find("ExecStart=\"/opt/Net Swish/netswish\" \"--deliver-notifications\" \"--data-dir\" "
                         "\"/home/a \\\"b\\\"/100%%$$x\"\n"),
            std::string::npos)
      << service;
  // The order matters: the check comes before anything else, and the reload lets systemd see the
  // new files before the timer is enabled and restarted.
  EXPECT_EQ(fake.Calls(), (std::vector<std::string>{"--user --quiet show-environment", "--user daemon-reload",
                                                     "--user enable netswish-notifications.timer",
                                                     "--user restart netswish-notifications.timer"}));

  // The same time again changes nothing; a new time rewrites and restarts.
  timer.Arm(1'800'000'000);
  timer.Flush();
  EXPECT_EQ(fake.Calls().size(), 4u);
  // 39,600 seconds are eleven hours, which moves 08:00 to 19:00 on the same day.
  timer.Arm(1'800'039'600);
  timer.Flush();
  EXPECT_NE(ReadAll(timer.TimerFile()).find("OnCalendar=2027-01-15 19:00:00 UTC\n"), std::string::npos);
  EXPECT_EQ(fake.Calls().back(), "--user restart netswish-notifications.timer");
  // Four calls from the first arming, none from the repeat and three from the new time. Removing
  // adds two more, found at indexes 7 and 8 below.
  EXPECT_EQ(fake.Calls().size(), 7u);

  timer.Remove();
  timer.Flush();
  EXPECT_FALSE(std::filesystem::exists(timer.TimerFile()));
  EXPECT_FALSE(std::filesystem::exists(timer.ServiceFile()));
  const auto calls = fake.Calls();
  ASSERT_EQ(calls.size(), 9u);
  EXPECT_EQ(calls[7], "--user disable --now netswish-notifications.timer");
  EXPECT_EQ(calls[8], "--user daemon-reload");
}

TEST(UserTimer, ArmingSweepsWhatAKilledWriteLeftBehind) {
  FakeSystemctl fake;
  testing_support::TempDir units;
  // Gives the leftover file the id of a process that has already ended. The child is waited for,
  // so it does not linger as a zombie that would still count as existing.
  const pid_t child = fork();
  // `_exit` skips the exit handlers and stream flushing that the child copied from the test
  // process.
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const std::filesystem::path leftover = units / (".netswish-notifications.timer.tmp-" + std::to_string(child) + "-0-1");
  // Another program's unit in the same folder, which the sweep must leave alone.
  const std::filesystem::path others = units / "other.timer";
  std::ofstream(leftover) << "[Unit]\n";
  std::ofstream(others) << "[Unit]\n";
  UserTimer timer(Settings(fake, units.Path()));
  timer.Arm(1'800'000'000);
  timer.Flush();
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_TRUE(std::filesystem::exists(others));
  EXPECT_TRUE(std::filesystem::exists(timer.TimerFile()));
}

// Three requests lead to a single call: once the check has failed, neither the removal nor the
// second arming asks again, and the unit folder stays empty.
TEST(UserTimer, WithoutAUserServiceManagerNothingIsWritten) {
  FakeSystemctl fake(/*managerUp=*/false);
  testing_support::TempDir units;
  {
    UserTimer timer(Settings(fake, units.Path()));
    timer.Arm(1'800'000'000);
    timer.Remove();
    timer.Arm(1'800'000'100);
  }  // the destructor waits for the worker
  EXPECT_EQ(fake.Calls(), (std::vector<std::string>{"--user --quiet show-environment"}));
  EXPECT_TRUE(std::filesystem::is_empty(units.Path()));
}

// An empty result marks an argument that cannot be written on a unit line, as with the newline and
// the tab here. It cannot be mistaken for a quoted argument, since those have at least their two
// quotes.
TEST(UserTimer, QuotesArgumentsAsTheUnitFileReadsThem) {
  const struct {
    std::string argument;
    std::string quoted;
  } cases[] = {
      {"/usr/games/netswish", "\"/usr/games/netswish\""},
      {"with space", "\"with space\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"50%", "\"50%%\""},
      {"$HOME", "\"$$HOME\""},
      {"line\nbreak", ""},
      {"tab\there", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UserTimer::QuoteForUnit(c.argument), c.quoted) << c.argument;
}

}  // namespace

namespace {

// Lines longer than the buffer arrive in pieces and are joined again. If the command cannot be
// started the result is empty.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[512];
    while (fgets(chunk, sizeof chunk, pipe)) out += chunk;
    pclose(pipe);
  }
  return out;
}

// The real thing, where the machine has a user service manager: a timer far ahead is armed,
// listed by systemd, and removed again.
TEST(UserTimer, ARealTimerOfTheSessionsManager) {
  if (std::system("systemctl --user --quiet show-environment >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "this machine has no user service manager (systemctl --user answers no)";
  }
  // The process id keeps two test runs on one machine from touching each other's timer.
  const std::string unit = "netswish-test-" + std::to_string(::getpid());
  {
    // No `unitDir` is given, so the units go to the default folder, where the real manager has to
    // find them.
    UserTimer timer({.unit = unit, .description = "Net Swish test timer", .command = {"/bin/true"},
                     .systemctl = "systemctl"});
    // A time in the year 2096, so the timer cannot go off during the test.
    timer.Arm(4'000'000'000);
    timer.Flush();
    EXPECT_NE(Output("systemctl --user list-timers --all --no-pager").find(unit + ".timer"), std::string::npos);
    // No Flush is needed here: the end of the block destroys the timer, which waits for the
    // worker, so the listing below is taken after the removal.
    timer.Remove();
  }
  EXPECT_EQ(Output("systemctl --user list-timers --all --no-pager").find(unit + ".timer"), std::string::npos);
}

}  // namespace
