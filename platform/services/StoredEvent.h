#pragma once
// One row of the event store: an analytics event or a user property a service accepted.
#include <cstdint>
#include <string>

namespace platform {

struct StoredEvent {
  std::int64_t id = 0;      // never reused, also after rows were dropped
  std::int64_t timeMs = 0;  // milliseconds since 1970-01-01 UTC
  std::string session;      // one id per run of the program
  std::string backend;      // "engine", "firebase", "appsflyer"
  std::string kind;         // "event" or "user_property"
  std::string name;
  std::string params;  // a JSON object (a user property: {"value": text})
  bool sent = false;   // accepted by the collector
};

}  // namespace platform
