// Any bytes in the notification schedule file: the service starts with a schedule it can
// show, list and deliver (or an empty one, the file kept aside), never a crash, a number out
// of range or an overflow.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "platform/NotificationService.h"

namespace {

namespace fs = std::filesystem;

using fuzz_support::Check;

// A folder of this process on a memory file system when there is one: every input is
// written, read and moved aside there. Removed when the fuzzer exits.
struct ScratchFolder {
  fs::path path;
  ScratchFolder() {
    std::error_code error;
    const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("netswish-fuzz-schedule-" + std::to_string(::getpid()));
    fs::create_directories(path, error);
  }
  ~ScratchFolder() {
    std::error_code error;
    fs::remove_all(path, error);
  }
};

const fs::path& Scratch() {
  static const ScratchFolder folder;
  return folder.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const fs::path file = Scratch() / "notifications.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  {
    platform::NotificationService service(file);
    service.SetPresenter([](const platform::ScheduledNotification&, std::string&) { return true; });
    for (const auto& n : service.Scheduled()) Check(n.id > 0 && n.fireTime >= 0);
    (void)service.FormatTable();
    (void)service.NextFireTime();
    const std::int64_t now = platform::NotificationService::NowUnix();
    (void)service.DeliverDue(now);
    (void)service.DeliverDue(std::numeric_limits<std::int64_t>::max());
    (void)service.SendNotification({.channelId = "channel_id", .title = "t", .fireTime = now});
  }
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Scratch(), error)) fs::remove_all(entry.path(), error);
  return 0;
}
