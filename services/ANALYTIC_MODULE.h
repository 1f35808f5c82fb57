#pragma once
// Which analytics back ends receive an event. `ENGINE` stands for the engine's analytics
// service. There is no Facebook back end: `FACEBOOK` routes as `ALL`, `ENGINE_FACEBOOK`
// reaches nothing, and the other Facebook-bearing values reach only the back ends they name
// besides it. Every event of the game goes out with `ALL_EXCLUDE_APPSFLYER`.
#include <cstdint>

enum class ANALYTIC_MODULE : std::int32_t {
  ALL = 0,
  ENGINE = 1,
  FIREBASE = 2,
  APPSFLYER = 3,
  FACEBOOK = 4,
  ENGINE_FIREBASE = 5,
  ENGINE_APPFLYER = 6,
  ENGINE_FACEBOOK = 7,
  ENGINE_FIREBASE_APPSFLYER = 8,
  ENGINE_APPFLYER_FACEBOOK = 9,
  ENGINE_FACEBOOK_FIREBASE = 10,
  ALL_EXCLUDE_APPSFLYER = 11,
};

// The back ends one value reaches; they are sent to in this order.
struct AnalyticRoute {
  bool engine = false;
  bool firebase = false;
  bool appsflyer = false;

  friend bool operator==(const AnalyticRoute&, const AnalyticRoute&) = default;
};

// Any value outside the table routes as `ALL`.
[[nodiscard]] AnalyticRoute RouteOf(ANALYTIC_MODULE type);

