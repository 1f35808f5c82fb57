#pragma once
// One push message as the messaging service delivers it; every part but the id may be absent.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct PushMessage {
  std::string id;  // the server's id; a message is delivered once per id
  bool hasNotification = false;
  std::optional<std::string> title;  // of the notification
  std::optional<std::string> body;
  std::optional<std::string> from;
  std::optional<std::string> link;
  std::vector<std::pair<std::string, std::string>> data;  // in the file's order
};

}  // namespace platform
