/*
 * Turns durations and numbers into screen text, wraps angles, and answers whether a point is in
 * view or a network is reachable. The functions keep nothing between calls: the log helpers read
 * the shared isDebugBuild flag, and the 2D view test reads the current app's main camera.
 * ConvertSecondToString splits the time first, and some of its formats then call it again with a
 * simpler one.
 */
#include "framework/MyUtils.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/App.h"
#include "engine/net/Reachability.h"
#include "engine/render/MainCamera.h"

std::string MyUtils::getTwoDigits(std::int64_t value) {
  if (value == 0) return "00";
  if (value > 9) return std::to_string(value);
  std::string text = "0";  // appended, not concatenated: GCC 12 warns falsely on "0" + string
  text += std::to_string(value);
  return text;
}

std::string MyUtils::getTwoDigits(std::int32_t value) { return getTwoDigits(static_cast<std::int64_t>(value)); }

// The parts come from truncating division: 3725 gives h 1, m 2, s 5 and minutes 62, so SHORT reads
// "62:05" and FULL "01:02:05".
std::string MyUtils::ConvertSecondToString(int time, TIME_FORMAT type) {
  const std::int64_t h = time / 3600;
  const std::int64_t m = (time % 3600) / 60;
  const std::int64_t s = time % 60;
  const std::int64_t minutes = 60 * h + m;
  const auto two = [](std::int64_t x) { return getTwoDigits(x); };
  const auto full = [&] { return two(h) + ":" + two(m) + ":" + two(s); };
  // Rounds up to days from whole hours, with leftover minutes already dropped: 90000 s is 25 h and
  // gives 2, but 86460 s is 24 h and gives 1.
  const auto days = [&] { return static_cast<std::int64_t>(std::ceil(static_cast<float>(h) / 24.0f)); };

  switch (type) {
    case TIME_FORMAT::SHORT:
      return two(minutes) + ":" + two(s);
    case TIME_FORMAT::SHORT_WITH_STRING:
      return two(minutes) + " min_short " + two(s) + " sec_short";
    case TIME_FORMAT::SHORT_WITH_FULL_STRING:
      return two(minutes) + " min " + two(s) + " sec";
    case TIME_FORMAT::DAY:
      return std::to_string(days());
    case TIME_FORMAT::IF_SHORT_THEN_MORE_DETAILS:
      if (time < SECONDS_DAY) return ConvertSecondToString(time, TIME_FORMAT::SHORT_WITH_FULL_STRING);
      return std::to_string(days()) + " day";
    case TIME_FORMAT::DAY_HOUR_THEN_MORE_DETAILS: {
      if (time < SECONDS_DAY) return full();
      const std::int64_t d = h / 24;
      // Hours left over after the full days: 180000 s has h 50, d 2 and e 2, which reads "2 days 2
      // hours".
      const std::int64_t e = h - 24 * (time / SECONDS_DAY);
      return std::to_string(d) + " " + (d > 1 ? "days" : "day") + " " + std::to_string(e) + " " +
             (e > 1 ? "hours" : "hour");
    }
    case TIME_FORMAT::SHORT_SMART:
      if (time < -3599 || time >= 3600) return ConvertSecondToString(time, TIME_FORMAT::HOUR);
      return ConvertSecondToString(time, TIME_FORMAT::SHORT);
    case TIME_FORMAT::HOUR:
      return std::to_string(h) + " h";
    case TIME_FORMAT::FULL:
    case TIME_FORMAT::FULL_WITH_STRING:
    case TIME_FORMAT::NONE:
      break;
  }
  return full();
}

std::string MyUtils::convertNumberToStringWithCommas(int value) {
  // Negative numbers also leave here, ungrouped. From 1000 up the loop stores at least two groups,
  // so back() is valid.
  if (value < 1000) return std::to_string(value);
  std::vector<int> groups;  // least significant first
  for (int rest = value; rest > 0; rest /= 1000) groups.push_back(rest % 1000);
  std::string text = std::to_string(groups.back());
  for (auto it = groups.rbegin() + 1; it != groups.rend(); ++it) {
    const std::string digits = std::to_string(*it);
    text += '.';
    // Inner groups keep their leading zeros: 1005 splits into 5 and 1, and the 5 is padded to give
    // "1.005".
    text.append(3 - digits.size(), '0');
    text += digits;
  }
  return text;
}

float MyUtils::normalAngle(float getAngle) {
  float angle = std::fmod(getAngle, 360.0f);
  // fmod keeps the sign of its input: -370 becomes -10, then 350.
  if (angle < 0) angle += 360.0f;
  return angle;
}

float MyUtils::normalAngle2(float getAngle) {
  if (getAngle > 180) return getAngle - 360;
  if (getAngle < -180) return getAngle + 360;
  return getAngle;
}

engine::Vec3 MyUtils::normalEuler(engine::Vec3 angles) {
  return {normalAngle2(angles.x), normalAngle2(angles.y), normalAngle2(angles.z)};
}

void MyUtils::debug(const std::string& message) {
  if (isDebugBuild) engine::Log::Info(message);
}

void MyUtils::debugWarning(const std::string& message) {
  if (isDebugBuild) engine::Log::Warning(message);
}

void MyUtils::debugError(const std::string& message) {
  if (isDebugBuild) engine::Log::Error(message);
}

bool MyUtils::CheckInternet() { return engine::Reachability::IsReachable(); }

bool MyUtils::CheckInScreen(engine::Vec3 wpos, engine::Vec3 Mainposition, float extraZone, bool is3D) {
  if (is3D) {
    const engine::Vec3 d = wpos - Mainposition;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) < 40 * extraZone + 40;
  }
  engine::App* app = engine::App::Current();
  if (!app) return false;
  const engine::Camera& camera = engine::MainCamera(*app);
  const engine::Vec2 half = camera.HalfExtents();
  const engine::Vec2 origin = camera.Position() - half;
  // Maps the view to 0..1: with the camera at x 0 and a half width of 5, a point at 5.5 gives 10.5
  // / 10 = 1.05, inside for an extraZone of 0.1. Mainposition plays no part in 2D.
  const float x = (wpos.x - origin.x) / (2 * half.x);
  const float y = (wpos.y - origin.y) / (2 * half.y);
  return x > -extraZone && x < 1 + extraZone && y > -extraZone && y < 1 + extraZone;
}
