/*
 * Checks the stateless helpers for times, numbers and angles against fixed results, then the two
 * that depend on outside state: the reachability override and the main camera. The time layouts
 * run as one parameterised test, a row for each pair of seconds and format. The override is static
 * and must be cleared by the test that sets it, while the camera lives and dies with its own
 * headless App.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/net/Reachability.h"
#include "engine/render/MainCamera.h"
#include "framework/MyUtils.h"
#include "tests/support/HeadlessApp.h"

namespace {

struct TimeCase {
  int seconds;
  TIME_FORMAT format;
  const char* expected;
};

class TimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeText, Formats) {
  const TimeCase c = GetParam();
  EXPECT_EQ(MyUtils::ConvertSecondToString(c.seconds, c.format), c.expected);
}

// 3725 s is 1 h 2 min 5 s and 90061 s is 1 day 1 h 1 min 1 s. The SHORT layouts let minutes run
// past 59, so 3725 gives 62:05. HOUR cuts off what is left over: 86399 s is one second short of a
// day and still 23 h. DAY counts a begun day, so 90061 gives 2, yet 59 s gives 0. SHORT_SMART
// changes from minutes to hours exactly at 3600.
INSTANTIATE_TEST_SUITE_P(
    Layouts, TimeText,
    ::testing::Values(TimeCase{3725, TIME_FORMAT::SHORT, "62:05"}, TimeCase{59, TIME_FORMAT::SHORT, "00:59"},
                      TimeCase{90061, TIME_FORMAT::SHORT, "1501:01"},
                      TimeCase{3725, TIME_FORMAT::SHORT_WITH_STRING, "62 min_short 05 sec_short"},
                      TimeCase{3725, TIME_FORMAT::SHORT_WITH_FULL_STRING, "62 min 05 sec"},
                      TimeCase{59, TIME_FORMAT::SHORT_WITH_FULL_STRING, "00 min 59 sec"},
                      TimeCase{3725, TIME_FORMAT::DAY, "1"}, TimeCase{59, TIME_FORMAT::DAY, "0"},
                      TimeCase{90061, TIME_FORMAT::DAY, "2"},
                      TimeCase{3725, TIME_FORMAT::IF_SHORT_THEN_MORE_DETAILS, "62 min 05 sec"},
                      TimeCase{90061, TIME_FORMAT::IF_SHORT_THEN_MORE_DETAILS, "2 day"},
                      TimeCase{3725, TIME_FORMAT::DAY_HOUR_THEN_MORE_DETAILS, "01:02:05"},
                      TimeCase{90061, TIME_FORMAT::DAY_HOUR_THEN_MORE_DETAILS, "1 day 1 hour"},
                      TimeCase{172800, TIME_FORMAT::DAY_HOUR_THEN_MORE_DETAILS, "2 days 0 hour"},
                      TimeCase{3725, TIME_FORMAT::SHORT_SMART, "1 h"}, TimeCase{59, TIME_FORMAT::SHORT_SMART, "00:59"},
                      TimeCase{90061, TIME_FORMAT::SHORT_SMART, "25 h"},
                      TimeCase{3599, TIME_FORMAT::SHORT_SMART, "59:59"},
                      TimeCase{3600, TIME_FORMAT::SHORT_SMART, "1 h"}, TimeCase{86399, TIME_FORMAT::HOUR, "23 h"},
                      TimeCase{59, TIME_FORMAT::HOUR, "0 h"}, TimeCase{3725, TIME_FORMAT::FULL, "01:02:05"},
                      TimeCase{59, TIME_FORMAT::FULL_WITH_STRING, "00:00:59"},
                      TimeCase{90061, TIME_FORMAT::NONE, "25:01:01"},
                      // remainders keep the sign of a negative time
                      TimeCase{-65, TIME_FORMAT::SHORT, "0-1:0-5"},
                      TimeCase{-3600, TIME_FORMAT::SHORT_SMART, "-1 h"}));

// A 0 goes in front of whatever is below 10, and that includes negative numbers: -5 becomes "0-5".
TEST(MyUtils, TwoDigits) {
  EXPECT_EQ(MyUtils::getTwoDigits(std::int64_t{0}), "00");
  EXPECT_EQ(MyUtils::getTwoDigits(std::int64_t{7}), "07");
  EXPECT_EQ(MyUtils::getTwoDigits(std::int64_t{12}), "12");
  EXPECT_EQ(MyUtils::getTwoDigits(std::int32_t{-5}), "0-5");
}

// Groups after the first keep their zeros, so 5007 is 5.007 and 1070 is 1.070. Negative numbers
// are left ungrouped.
TEST(MyUtils, NumbersWithGroupDots) {
  const std::pair<int, const char*> cases[] = {{999, "999"},       {1000, "1.000"},         {5007, "5.007"},
                                               {1234567, "1.234.567"}, {1000000, "1.000.000"}, {-2500, "-2500"},
                                               {0, "0"},           {1070, "1.070"}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(MyUtils::convertNumberToStringWithCommas(value), expected);
}

// normalAngle wraps any number of turns into 0 up to but not including 360. normalAngle2 makes a
// single step of 360 when the angle is above 180 or below -180, so 270 gives -90 and -200 gives
// 160. normalEuler treats x, y and z separately in that second way.
TEST(MyUtils, AngleWrapping) {
  EXPECT_FLOAT_EQ(MyUtils::normalAngle(-30), 330);
  EXPECT_FLOAT_EQ(MyUtils::normalAngle(720), 0);
  EXPECT_FLOAT_EQ(MyUtils::normalAngle(370.5f), 10.5f);
  EXPECT_FLOAT_EQ(MyUtils::normalAngle2(270), -90);
  EXPECT_FLOAT_EQ(MyUtils::normalAngle2(900), 540);  // at most one turn comes off
  EXPECT_FLOAT_EQ(MyUtils::normalAngle2(-200), 160);
  EXPECT_FLOAT_EQ(MyUtils::normalAngle2(180), 180);
  const engine::Vec3 e = MyUtils::normalEuler({270, -270, 45});
  EXPECT_FLOAT_EQ(e.x, -90);
  EXPECT_FLOAT_EQ(e.y, 90);
  EXPECT_FLOAT_EQ(e.z, 45);
}

TEST(MyUtils, CheckInternetFollowsTheSystemReachability) {
  engine::Reachability::SetOverride(false);
  EXPECT_FALSE(MyUtils::CheckInternet());
  engine::Reachability::SetOverride(true);
  EXPECT_TRUE(MyUtils::CheckInternet());
  // Clears the override, so later tests do not inherit a forced answer.
  engine::Reachability::SetOverride(std::nullopt);
}

// With a margin of 0 the limit is 40 and the limit itself is outside. A margin of 1 widens it
// enough to take in 79.
TEST(MyUtils, CheckInScreenIn3DIsADistanceTest) {
  EXPECT_TRUE(MyUtils::CheckInScreen({39, 0, 0}, {0, 0, 0}, 0, true));
  EXPECT_FALSE(MyUtils::CheckInScreen({40, 0, 0}, {0, 0, 0}, 0, true));
  EXPECT_TRUE(MyUtils::CheckInScreen({0, 79, 0}, {0, 0, 0}, 1, true));
}

TEST(MyUtils, CheckInScreenIn2DUsesTheMainCameraViewport) {
  testing_support::HeadlessApp app;
  engine::Camera& camera = engine::MainCamera(app.App());
  camera.SetPosition({0, 0});
  camera.SetOrthographicSize(5);
  // The half width depends on the shape of the view, so it is read from the camera; the half
  // height is the orthographic size, 5.
  const float halfWidth = camera.HalfExtents().x;
  EXPECT_TRUE(MyUtils::CheckInScreen({0, 0, 0}, {}, 0, false));
  EXPECT_FALSE(MyUtils::CheckInScreen({0, 5, 0}, {}, 0, false));  // exactly on the edge
  EXPECT_FALSE(MyUtils::CheckInScreen({halfWidth, 0, 0}, {}, 0, false));
  // The view is 10 high, from -5 to 5, so y = 5.5 sits at 1.05 of its height and y = 7 at 1.2. A
  // margin of 0.1 lets in the first only.
  EXPECT_TRUE(MyUtils::CheckInScreen({0, 5.5f, 0}, {}, 0.1f, false));  // within a widened view
  EXPECT_FALSE(MyUtils::CheckInScreen({0, 7, 0}, {}, 0.1f, false));
}

}  // namespace
