// `netswish --notifications` prints the schedule stored in the data folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/NotificationService.h"
#include "tests/support/TempDir.h"

namespace {

std::string RunGame(const testing_support::TempDir& data) {
  const std::string command =
      std::string("'") + NETSWISH_GAME + "' --notifications --log-level quiet --data-dir '" + data.Path().string() + "'";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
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
    platform::NotificationService service(data / "notifications.json");
    service.RegisterNotificationChannel({.id = "channel_id"});
    service.SendNotification({.channelId = "channel_id", .title = "Second", .text = "b", .fireTime = 2'000'000'000});
    service.SendNotification({.channelId = "channel_id", .title = "First", .text = "a", .fireTime = 1'900'000'000});
  }
  const std::string table = RunGame(data);
  const size_t header = table.find("Fire time");
  const size_t first = table.find("  First   a\n");
  const size_t second = table.find("  Second  b\n");
  ASSERT_EQ(header, 0u) << table;
  EXPECT_NE(first, std::string::npos) << table;
  EXPECT_GT(second, first) << table;  // in order of fire time
}

}  // namespace
