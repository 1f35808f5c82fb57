#pragma once
// The game's shared helpers: time and number texts for the screens, angle wrapping, the
// on-screen test of the effect pool and the network check made before every ad request.
// A scene singleton too, so that static callers can run timed routines through it.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "framework/MySingletonMono.h"

enum class TIME_FORMAT : std::int32_t {
  FULL = 0,
  FULL_WITH_STRING = 1,
  SHORT = 2,
  SHORT_WITH_STRING = 3,
  SHORT_WITH_FULL_STRING = 4,
  DAY = 5,
  IF_SHORT_THEN_MORE_DETAILS = 6,
  DAY_HOUR_THEN_MORE_DETAILS = 7,
  SHORT_SMART = 8,
  HOUR = 9,
  NONE = 10,
};

class MyUtils : public MySingletonMono<MyUtils> {
 public:
  static constexpr int PERCENT_BASE_NUM = 10000;
  static constexpr int SECONDS_DAY = 86400;
  static inline bool isDebugBuild = false;
  static inline engine::Color colorDark{0.5f, 0.5f, 0.5f, 1.0f};

  // "00" for 0, the digits above 9, otherwise "0" and the number ("07", "0-5").
  [[nodiscard]] static std::string getTwoDigits(std::int64_t value);
  [[nodiscard]] static std::string getTwoDigits(std::int32_t value);

  [[nodiscard]] static std::string ConvertSecondToString(int time, TIME_FORMAT type);
  // Groups of three digits joined with ".", from 1000 up: 1234567 gives "1.234.567".
  [[nodiscard]] static std::string convertNumberToStringWithCommas(int value);

  // Whether the system reports any network connection; no server is asked.
  [[nodiscard]] static bool CheckInternet();
  // 3D: closer than 40 * extraZone + 40. 2D: inside the main camera's view widened by
  // extraZone on every side (viewport units, the edge itself is outside).
  [[nodiscard]] static bool CheckInScreen(engine::Vec3 wpos, engine::Vec3 Mainposition, float extraZone, bool is3D);

  // Wraps into [0, 360).
  [[nodiscard]] static float normalAngle(float getAngle);
  // Removes at most one turn towards [-180, 180].
  [[nodiscard]] static float normalAngle2(float getAngle);
  [[nodiscard]] static engine::Vec3 normalEuler(engine::Vec3 angles);

  // Log lines written only in debug builds (isDebugBuild).
  static void debug(const std::string& message);
  static void debugWarning(const std::string& message);
  static void debugError(const std::string& message);
};
