/*
 * Tests the command line in two layers: CommandLine splits arguments into named options, and
 * EngineOptions turns their text into typed settings. Options must be registered before Parse, and
 * Parse must succeed before values are read. Most engine option checks go through ParseEngine,
 * which joins both layers; tests of repeated and optional values register options of their own and
 * look at CommandLine alone.
 */
#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

#include "engine/core/EngineOptions.h"

namespace {

// The outcome of both layers; error holds the reason when ok is false, and options are only meant
// to be used when it is true.
struct Parsed {
  bool ok;
  std::string error;
  engine::EngineOptions options;
};

Parsed ParseEngine(std::vector<const char*> args) {
  // The program's name goes first because Parse gets a full argv; args is a copy, so the caller's
  // list is unchanged.
  args.insert(args.begin(), "netswish");
  engine::CommandLine cl("netswish", "test");
  engine::EngineOptions::Register(cl);
  Parsed result{};
  // Read runs only if Parse succeeded, so error comes from the first layer that refused the input.
  result.ok = cl.Parse(static_cast<int>(args.size()), args.data(), result.error) &&
              engine::EngineOptions::Read(cl, result.options, result.error);
  return result;
}

TEST(CommandLine, ReadsFlagsAndValuesInBothSpellings) {
  const Parsed p = ParseEngine({"--headless", "--frames", "600", "--seconds=2.5", "--data-dir", "/tmp/x",
                                "--log-level=warning", "--window-size", "1280x720"});
  // Fatal on failure, because the optionals below are dereferenced and would be empty after a
  // failed parse.
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_TRUE(p.options.headless);
  EXPECT_EQ(p.options.frames, 600);
  EXPECT_DOUBLE_EQ(*p.options.seconds, 2.5);
  EXPECT_EQ(p.options.dataDir->string(), "/tmp/x");
  EXPECT_EQ(p.options.verbosity, engine::LogVerbosity::Warning);
  // An option that was not given stays empty instead of taking a default, so callers can tell the
  // two apart.
  EXPECT_FALSE(p.options.assetsDir.has_value());
  EXPECT_EQ(p.options.windowSize, std::make_pair(1280, 720));
}

TEST(CommandLine, KeepsEveryValueOfARepeatedOption) {
  engine::CommandLine cl("netswish", "test");
  cl.AddOption("console", "LINE", "a line");
  const std::vector<const char*> args{"netswish", "--console", "stars 5", "--console=help", "--console", ""};
  std::string error;
  ASSERT_TRUE(cl.Parse(static_cast<int>(args.size()), args.data(), error)) << error;
  // Both spellings land in one list in the order given, and an empty argument counts as a value.
  EXPECT_EQ(cl.Values("console"), (std::vector<std::string>{"stars 5", "help", ""}));
  // With several values, Value gives the last one, here the empty string rather than "stars 5".
  EXPECT_EQ(cl.Value("console"), "");
  EXPECT_TRUE(cl.Values("other").empty());
}

TEST(CommandLine, RejectsBadInputWithAReason) {
  const struct {
    std::vector<const char*> args;
    // Text the error must contain, mostly the offending argument itself, so that the user can see
    // what to correct.
    const char* mentions;
  } cases[] = {
      {{"--nope"}, "--nope"},
      {{"--frames"}, "needs a value"},
      {{"--frames", "ten"}, "ten"},
      {{"--frames", "-3"}, "-3"},
      {{"--seconds", "1e999"}, "1e999"},
      {{"--headless=yes"}, "takes no value"},
      {{"--log-level", "loud"}, "loud"},
      {{"--window-size", "1280"}, "1280"},
      {{"--window-size", "0x720"}, "0x720"},
      {{"--window-size", "1280x-1"}, "1280x-1"},
      {{"--window-size", "99999x720"}, "99999x720"},
      {{"stray"}, "stray"},
  };
  // The cases cover unknown and stray arguments, missing or unwanted values, and values of the
  // right shape but out of range: 1e999 is beyond what a double can hold, and a window side may be
  // neither zero, negative nor as large as 99999.
  for (const auto& c : cases) {
    const Parsed p = ParseEngine(c.args);
    EXPECT_FALSE(p.ok) << c.mentions;
    EXPECT_NE(p.error.find(c.mentions), std::string::npos) << p.error;
  }
}

TEST(CommandLine, UsageListsEveryOption) {
  engine::CommandLine cl("netswish", "A game.");
  engine::EngineOptions::Register(cl);
  // Added after the engine's own options, to show that a later registration is listed too.
  cl.AddOption("song", "N", "play song N");
  const std::string usage = cl.Usage();
  for (const char* name : {"--help", "--version", "--headless", "--frames N", "--seconds S", "--data-dir DIR",
                           "--assets-dir DIR", "--log-level LEVEL", "--window-size WxH", "--song N"}) {
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
}

}  // namespace

namespace {

TEST(CommandLine, AnOptionalValueIsTakenUnlessTheNextArgumentIsAnOption) {
  const struct {
    std::vector<const char*> args;
    // Tells apart an option that was not given (nullopt) from one given without a value (an empty
    // string).
    std::optional<std::string> value;
    bool headless;
  } cases[] = {
      {{"--notifications"}, "", false},
      {{"--notifications", "off"}, "off", false},
      {{"--notifications=on"}, "on", false},
      {{"--notifications", "--headless"}, "", true},
      {{"--headless"}, std::nullopt, true},
  };
  for (const auto& c : cases) {
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "netswish");
    // A new parser for each case, so no values carry over from the one before.
    engine::CommandLine cl("netswish", "test");
    cl.AddFlag("headless", "no window");
    cl.AddOptionalValue("notifications", "on|off", "the notifications");
    std::string error;
    ASSERT_TRUE(cl.Parse(static_cast<int>(args.size()), args.data(), error)) << error;
    EXPECT_EQ(cl.Value("notifications"), c.value) << args.back();
    // Shows that --headless after --notifications is still read as a flag of its own and not
    // swallowed as the value.
    EXPECT_EQ(cl.Has("headless"), c.headless) << args.back();
  }
  engine::CommandLine cl("netswish", "test");
  cl.AddOptionalValue("notifications", "on|off", "the notifications");
  // The square brackets mark the value as optional, unlike the bare "--frames N" form.
  EXPECT_NE(cl.Usage().find("--notifications [on|off]"), std::string::npos) << cl.Usage();
}

}  // namespace
