// `netswish --notifications` prints the schedule stored in the data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/NotificationService.h"
#include "platform/UserTimer.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the built game as a separate process and judges it by its printed text and the files it
// leaves. Each test first writes a schedule through NotificationService, then RunGame starts the
// game on the same data folder, so a run sees what the earlier ones stored there. The longer test
// adds a DesktopSession, whose script and config folder catch what the game asks of systemd; its
// steps build on each other and cannot be reordered.
std::string RunGame(const testing_support::TempDir& data, const std::string& arguments = "--notifications --log-level quiet",
                    const std::string& environment = "") {
  // The environment text stays unquoted so that env sees separate options and assignments; empty,
  // it changes nothing. Standard error is merged in because the log, and the notifications in it,
  // go there.
  const std::string command = "env " + environment + " '" + NETSWISH_GAME + "' " + arguments + " --data-dir '" +
                              data.Path().string() + "' 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    // A line longer than 511 characters arrives in pieces, which join up again in the result.
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe)) out += chunk.data();
    pclose(pipe);
  }
  return out;
}

TEST(NotificationsCommand, PrintsTheStoredScheduleAsATable) {
  testing_support::TempDir data;
  EXPECT_EQ(RunGame(data), "No notifications scheduled.\n");
  {
    // The block ends this service before the game opens the same file.
    platform::NotificationService service(data / "notifications.json");
    service.RegisterNotificationChannel({.id = "channel_id"});
    // Stored later-first, so a table in order of insertion would fail the order check below.
    service.SendNotification({.channelId = "channel_id", .title = "Second", .text = "b", .fireTime = 2'000'000'000});
    service.SendNotification({.channelId = "channel_id", .title = "First", .text = "a", .fireTime = 1'900'000'000});
  }
  const std::string table = RunGame(data);
  const size_t header = table.find("Fire time");
  // The title column is as wide as "Second": five letters and three spaces here, six and two
  // below, so both texts start in the same column.
  const size_t first = table.find("  First   a\n");
  const size_t second = table.find("  Second  b\n");
  // Offset 0 also shows that no log line came before the table, which is why the default arguments
  // ask for quiet.
  ASSERT_EQ(header, 0u) << table;
  EXPECT_NE(first, std::string::npos) << table;
  EXPECT_GT(second, first) << table;  // in order of fire time
}

// A file that does not exist reads as an empty string, so a search for expected text in it fails.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Moves on by one character after a match, so overlapping matches count: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The desktop's side: a systemctl on PATH that records its calls, a unit folder, no session
// bus (notifications go to the log, on standard error).
struct DesktopSession {
  // Declared first because the paths below are built from it.
  testing_support::TempDir dir;
  std::filesystem::path calls = dir / "calls";
  std::filesystem::path timer = dir / "config" / "systemd" / "user" / "netswish-notifications.timer";
  DesktopSession() {
    const auto program = dir / "bin" / "systemctl";
    std::filesystem::create_directories(program.parent_path());
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it is made executable. It appends, so the calls of successive runs collect in one file.
    std::ofstream(program) << "#!/bin/sh\necho \"$*\" >> '" << calls.string() << "'\n";
    ::chmod(program.c_str(), 0755);
  }
  [[nodiscard]] std::string Environment() const {
    // The -u options must come before the assignments. The script's folder leads PATH, so a plain
    // systemctl resolves to it while the shell's other tools are still found.
    return "-u NETSWISH_SYSTEMCTL -u DBUS_SESSION_BUS_ADDRESS PATH='" + (dir / "bin").string() + ":" +
           std::getenv("PATH") + "' XDG_CONFIG_HOME='" + (dir / "config").string() + "'";
  }
};

TEST(NotificationsCommand, TheTimersRunShowsWhatIsDueOnceAndReArmsForTheNext) {
  testing_support::TempDir data;
  DesktopSession desktop;
  const std::int64_t now = platform::NotificationService::NowUnix();
  const std::int64_t ahead = now + 10 * 3600;
  {
    platform::NotificationService service(data / "notifications.json");
    service.RegisterNotificationChannel({.id = "channel_id"});
    // Thirty hours late is dropped, one hour late is still shown, and ten hours ahead waits for
    // the timer.
    service.SendNotification({.channelId = "channel_id", .title = "Stale", .text = "s", .fireTime = now - 30 * 3600});
    service.SendNotification({.channelId = "channel_id", .title = "Due", .text = "while closed", .fireTime = now - 3600});
    service.SendNotification({.channelId = "channel_id", .title = "Ahead", .text = "a", .fireTime = ahead});
  }
  // No quiet level here: the shown and dropped notifications are read from the log.
  const std::string first = RunGame(data, "--deliver-notifications", desktop.Environment());
  EXPECT_EQ(Count(first, "Notification: Due | while closed"), 1u) << first;
  EXPECT_EQ(Count(first, "dropped \"Stale\""), 1u) << first;
  EXPECT_EQ(Count(first, "Ahead"), 0u) << first;
  const std::string unit = ReadAll(desktop.timer);
  EXPECT_NE(unit.find("OnCalendar=" + platform::UserTimer::CalendarTime(ahead)), std::string::npos) << unit;
  EXPECT_NE(ReadAll(desktop.calls).find("--user restart netswish-notifications.timer"), std::string::npos);
  const std::string service = ReadAll(desktop.timer.parent_path() / "netswish-notifications.service");
  // The unit must name this data folder, or the timer's run would look at another schedule.
  EXPECT_NE(service.find("\"--deliver-notifications\" \"--data-dir\" \"" + data.Path().string() + "\""),
            std::string::npos)
      << service;

  // "Ahead" is still hours away, so a notification here would be a repeat.
  const std::string second = RunGame(data, "--deliver-notifications", desktop.Environment());
  EXPECT_EQ(Count(second, "Notification: "), 0u) << second;

  // The player's switch: off removes the timer, on arms it again for what is still ahead.
  EXPECT_NE(RunGame(data, "--notifications off", desktop.Environment()).find("Notifications are off."),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(desktop.timer));
  EXPECT_NE(ReadAll(desktop.calls).find("--user disable --now netswish-notifications.timer"), std::string::npos);
  // Run without the fake desktop: only the data folder links it to the run before, so the switch
  // must be stored there.
  EXPECT_NE(RunGame(data, "--notifications --log-level quiet").find("Notifications are off"), std::string::npos);
  EXPECT_EQ(Count(RunGame(data, "--deliver-notifications", desktop.Environment()), "Notification: "), 0u);

  RunGame(data, "--notifications on", desktop.Environment());
  // The timer file was gone after the switch-off, so finding the time proves it was written anew.
  EXPECT_NE(ReadAll(desktop.timer).find(platform::UserTimer::CalendarTime(ahead)), std::string::npos);
  EXPECT_NE(RunGame(data, "--notifications maybe").find("takes on or off"), std::string::npos);
}

}  // namespace
