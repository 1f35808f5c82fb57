// Taps to an audio offset: which click a tap belongs to, and the median that slips do not
// move.
#include <gtest/gtest.h>

#include <vector>

#include "screens/CalibrationRules.h"
#include "screens/UI_Calibration.h"

namespace {

// Seconds from one click to the next: click 4 falls at 2.4 and click 5 at 3.0.
constexpr double kBeat = 0.6;

TEST(CalibrationRules, ATapBelongsToTheNearestClick) {
  struct Case {
    double tap;
    int beat;
    double error;
  };
  // Halfway between clicks 4 and 5 is 2.7, so 2.699 is 0.299 late for click 4 while 2.701 is 0.299
  // early for click 5. A late tap has a positive error.
  const Case cases[] = {{2.440, 4, 0.040}, {2.380, 4, -0.020}, {2.699, 4, 0.299}, {2.701, 5, -0.299}, {0.0, 0, 0.0}};
  for (const Case& c : cases) {
    EXPECT_EQ(CalibrationRules::NearestBeat(c.tap, kBeat), c.beat) << c.tap;
    EXPECT_NEAR(CalibrationRules::TapError(c.tap, kBeat), c.error, 1e-9) << c.tap;
  }
}

TEST(CalibrationRules, TheMedianLeavesOutSlipsFarFromTheOthers) {
  struct Case {
    const char* what;
    std::vector<double> errors;
    std::optional<int> offset;
    int fewest = 8;
  };
  // Errors are in seconds, offsets in milliseconds. "two slips" keeps eight of its ten errors,
  // just enough for the default; "even count" averages the middle pair, 0.020 and 0.030, to 25. "a
  // late player" shows that distance is measured from the other taps and not from zero.
  const Case cases[] = {
      {"steady", std::vector<double>(16, 0.040), 40},
      {"spread", {0.031, 0.052, 0.040, 0.044, 0.036, 0.049, 0.027, 0.040}, 40},
      {"two slips", {0.040, 0.041, 0.039, 0.300 - 0.05, -0.210, 0.040, 0.042, 0.038, 0.040, 0.041}, 40},
      {"even count", {0.010, 0.020, 0.030, 0.040}, 25, 4},
      {"a late player", std::vector<double>(10, 0.280), 280},
      {"early", std::vector<double>(9, -0.065), -65},
      {"too few", {0.040, 0.041, 0.039}, std::nullopt},
      {"none", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(CalibrationRules::OffsetMs(c.errors, c.fewest), c.offset) << c.what;
  // Too few once the slips are left out.
  const std::vector<double> mostlySlips{0.040, 0.041, 0.039, 0.040, 0.042, 0.038, 0.040, -0.25, 0.29};
  // Nine errors less the two slips leave seven, one below the eight asked for.
  EXPECT_EQ(CalibrationRules::OffsetMs(mostlySlips, 8), std::nullopt);
}

TEST(CalibrationRules, OffsetTexts) {
  EXPECT_EQ(UI_Calibration::OffsetText(40), "+40 ms");
  EXPECT_EQ(UI_Calibration::OffsetText(0), "0 ms");
  EXPECT_EQ(UI_Calibration::OffsetText(-25), "-25 ms");
}

}  // namespace
