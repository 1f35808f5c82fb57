#pragma once
// The desktop push messages. The registration token is a random id made once and kept in
// the settings store ("push_token"); with token registration on it is delivered to every
// token subscriber once, at the next poll. Messages come from a JSON file on the content
// server (<content base URL>/messages.json: an array of messages, or {"messages": [...]},
// each {"id", "notification": {"title", "body"}, "from", "link", "data": {...}}), read when
// the first message subscriber arrives and then every `checkEverySeconds`. Each message is
// delivered once: the ids delivered are remembered in the settings store ("push_seen").
//
// Main thread only; deliveries happen inside Poll (once per frame once attached to an App).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/UrlRequest.h"
#include "platform/services/PushMessage.h"

namespace engine {
class App;
class SettingsStore;
}  // namespace engine

namespace platform {

struct PushMessagingSettings {
  std::string url;  // empty: no messages
  // The settings store in use, asked for at each use (main thread): the token and the ids
  // delivered; empty or null: kept for this run only.
  std::function<engine::SettingsStore*()> store;
  double checkEverySeconds = 600;
  engine::UrlRequestOptions request{.maxBytes = std::size_t{1} << 20};
};

class PushMessaging {
 public:
  using MessageHandler = std::function<void(const PushMessage&)>;
  using TokenHandler = std::function<void(const std::string&)>;

  explicit PushMessaging(PushMessagingSettings settings);
  ~PushMessaging();
  PushMessaging(const PushMessaging&) = delete;
  PushMessaging& operator=(const PushMessaging&) = delete;

  void SetTokenRegistrationOnInitEnabled(bool enabled) { registration_ = enabled; }
  int SubscribeMessageReceived(MessageHandler handler);
  int SubscribeTokenReceived(TokenHandler handler);
  void Unsubscribe(int subscription);

  // The registration token (made on first use).
  [[nodiscard]] const std::string& Token();

  // Delivers what is due at `now` (seconds of a steady clock).
  void Poll(double now);
  // Polls once per frame of `app`, on its real time.
  void AttachTo(engine::App& app);

  // The messages of a messages file; false with the reason when it is not one. Messages
  // without an id are skipped. Never throws.
  static bool Parse(std::string_view text, std::vector<PushMessage>& messages, std::string& error);

  static constexpr const char* kTokenKey = "push_token";
  static constexpr const char* kSeenKey = "push_seen";
  static constexpr std::size_t kSeenKept = 1000;

 private:
  void StartCheck();
  void OnChecked(engine::UrlRequest& request);
  void Deliver(const std::vector<PushMessage>& messages);
  [[nodiscard]] engine::SettingsStore* Store() const { return settings_.store ? settings_.store() : nullptr; }

  PushMessagingSettings settings_;
  bool registration_ = false;
  bool seenRead_ = false;
  std::string token_;
  std::map<int, MessageHandler> messageHandlers_;
  std::map<int, TokenHandler> tokenHandlers_;
  std::set<int> tokenDelivered_;
  int nextId_ = 1;
  double nextCheck_ = -1;  // < 0: check at the next poll with a message subscriber
  std::shared_ptr<engine::UrlRequest> request_;
  std::vector<std::string> seen_;  // oldest first
  engine::App* attached_ = nullptr;
  int hook_ = 0;
};

}  // namespace platform
