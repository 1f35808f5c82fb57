/*
 * Polled on the main thread, this hands a random registration token and server-sent messages to
 * subscribers. Poll delivers the token first, then starts a timed download when somebody listens
 * for messages. The finished request goes through OnChecked to Parse and on to Deliver, which
 * drops ids already seen and writes the list of ids back to the settings store. request_ doubles
 * as the mark that a check is running, so checks do not overlap.
 */
#include "platform/services/PushMessaging.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace platform {
namespace {

using json = nlohmann::ordered_json;

// Joins four random draws, each padded to at least eight hex digits, so 0x2a becomes 0000002a. The
// width holds for one output only and is set again in every pass; the base and the fill character
// stay.
std::string NewToken() {
  std::random_device device;
  std::ostringstream out;
  out << std::hex << std::setfill('0');
  for (int i = 0; i < 4; ++i) out << std::setw(8) << device();
  return out.str();
}

// Absent and null members both give nullopt. A value that is not a string comes back as its JSON
// text, so the number 12 reads as "12".
std::optional<std::string> TextOf(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

PushMessaging::PushMessaging(PushMessagingSettings settings) : settings_(std::move(settings)) {}

// The frame hook and the request callback both capture this object, so neither may outlive it. The
// App given to AttachTo must still exist here, as the hook is removed through it.
PushMessaging::~PushMessaging() {
  if (attached_) attached_->RemoveHook(hook_);
  if (request_) request_->Release();
}

// Message and token subscriptions draw their ids from one counter, so an id occurs in one of the
// two maps only and Unsubscribe can erase it from both without knowing its kind.
int PushMessaging::SubscribeMessageReceived(MessageHandler handler) {
  const int id = nextId_++;
  messageHandlers_[id] = std::move(handler);
  return id;
}

int PushMessaging::SubscribeTokenReceived(TokenHandler handler) {
  const int id = nextId_++;
  tokenHandlers_[id] = std::move(handler);
  return id;
}

void PushMessaging::Unsubscribe(int subscription) {
  messageHandlers_.erase(subscription);
  tokenHandlers_.erase(subscription);
  tokenDelivered_.erase(subscription);
}

// Looks in memory, then in the store, and makes a new token only when both are empty. Saving at
// once lets the next run find the same token. The reference returned is to the member, not to a
// copy.
const std::string& PushMessaging::Token() {
  if (!token_.empty()) return token_;
  engine::SettingsStore* store = Store();
  if (store) token_ = store->GetString(kTokenKey);
  if (token_.empty()) {
    token_ = NewToken();
    if (store) {
      store->SetString(kTokenKey, token_);
      store->Save();
    }
  }
  return token_;
}

void PushMessaging::Poll(double now) {
  if (registration_) {
    // Handlers may unsubscribe while being told: walk a copy of the ids.
    std::vector<int> due;
    for (const auto& entry : tokenHandlers_) {
      if (!tokenDelivered_.contains(entry.first)) due.push_back(entry.first);
    }
    for (int id : due) {
      // Looked up again because a handler called earlier in this loop may have removed this
      // subscription.
      const auto it = tokenHandlers_.find(id);
      if (it == tokenHandlers_.end()) continue;
      // Marked before the call, so a handler that calls Poll again does not get the token twice.
      tokenDelivered_.insert(id);
      // A copy, because a handler that unsubscribes itself would otherwise destroy the function
      // while it runs.
      const TokenHandler handler = it->second;
      handler(Token());
    }
  }
  // Leaves nextCheck_ alone, so with no subscriber yet the first check still starts at the first
  // poll after one arrives.
  if (messageHandlers_.empty() || settings_.url.empty() || request_) return;
  if (nextCheck_ >= 0 && now < nextCheck_) return;
  // Counted from the start of a check, not from its end: with 600 seconds, a check started at 5
  // allows the next one from 605.
  nextCheck_ = now + settings_.checkEverySeconds;
  StartCheck();
}

void PushMessaging::AttachTo(engine::App& app) {
  // The first App stays; later calls do nothing, even with another App.
  if (attached_) return;
  attached_ = &app;
  hook_ = app.AddHook(engine::FramePhase::BeginFrame, [this, &app] { Poll(app.GetClock().WallSeconds()); });
}

void PushMessaging::StartCheck() {
  request_ = engine::UrlRequest::Get(settings_.url, settings_.request);
  request_->OnDone([this](engine::UrlRequest& request) { OnChecked(request); });
}

void PushMessaging::OnChecked(engine::UrlRequest& request) {
  std::vector<PushMessage> messages;
  std::string error;
  if (request.isError()) {
    // No file is the usual case: nothing was sent to this game.
    if (request.status() != 404) engine::Log::Warning("Push messages: cannot read the messages (", request.error(), ")");
  } else if (!Parse(request.text(), messages, error)) {
    engine::Log::Warning("Push messages: the messages file is unusable (", error, ")");
  }
  // Dropped only after the text and the error have been read from it, and before the handlers run.
  // From here on Poll may start another check.
  request_.reset();
  Deliver(messages);
}

void PushMessaging::Deliver(const std::vector<PushMessage>& messages) {
  engine::SettingsStore* store = Store();
  // The stored ids are read once, at the first delivery that has a store. Without one the flag
  // stays unset, so a later delivery tries again.
  if (!seenRead_ && store) {
    seenRead_ = true;
    const json seen = json::parse(store->GetString(kSeenKey), nullptr, false);
    if (seen.is_array()) {
      for (const json& id : seen) {
        if (id.is_string()) seen_.push_back(id.get<std::string>());
      }
    }
  }
  bool changed = false;
  for (const PushMessage& message : messages) {
    if (std::find(seen_.begin(), seen_.end(), message.id) != seen_.end()) continue;
    // Recorded before the handlers run, so an id listed twice in one file is delivered for its
    // first entry only.
    seen_.push_back(message.id);
    changed = true;
    // Copied for each message, so handlers may subscribe or unsubscribe meanwhile. One removed
    // during this message may still get it, but not the next.
    std::vector<MessageHandler> handlers;
    for (const auto& entry : messageHandlers_) handlers.push_back(entry.second);
    for (const MessageHandler& handler : handlers) handler(message);
  }
  if (!changed) return;
  // Drops the oldest ids from the front: with 1003 held and 1000 kept, the first three go.
  if (seen_.size() > kSeenKept) seen_.erase(seen_.begin(), seen_.end() - static_cast<std::ptrdiff_t>(kSeenKept));
  if (store) {
    store->SetString(kSeenKey, json(seen_).dump());
    store->Save();
  }
}

// Takes a bare array or an object holding one under "messages". Only a wrong outer shape fails the
// whole file; an entry that is not an object or has no usable id is skipped and the rest still
// count.
bool PushMessaging::Parse(std::string_view text, std::vector<PushMessage>& messages, std::string& error) {
  messages.clear();
  const json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    error = "not JSON";
    return false;
  }
  // Points into `parsed` rather than copying, so `parsed` has to live until the loop ends.
  const json* list = &parsed;
  if (parsed.is_object()) {
    const auto it = parsed.find("messages");
    if (it == parsed.end()) {
      error = "no \"messages\" list";
      return false;
    }
    list = &*it;
  }
  if (!list->is_array()) {
    error = engine::Concat("a list of messages was expected, not ", list->type_name());
    return false;
  }
  for (const json& entry : *list) {
    if (!entry.is_object()) continue;
    PushMessage message;
    // A numeric id is accepted as its text, so 7 and "7" count as the same message.
    const std::optional<std::string> id = TextOf(entry, "id");
    if (!id || id->empty()) continue;
    message.id = *id;
    if (const auto notification = entry.find("notification");
        notification != entry.end() && notification->is_object()) {
      message.hasNotification = true;
      message.title = TextOf(*notification, "title");
      message.body = TextOf(*notification, "body");
    }
    message.from = TextOf(entry, "from");
    message.link = TextOf(entry, "link");
    if (const auto data = entry.find("data"); data != entry.end() && data->is_object()) {
      for (const auto& [key, value] : data->items()) {
        if (value.is_null()) continue;
        message.data.emplace_back(key, value.is_string() ? value.get<std::string>()
                                                          : value.dump(-1, ' ', false, json::error_handler_t::replace));
      }
    }
    messages.push_back(std::move(message));
  }
  return true;
}

}  // namespace platform
