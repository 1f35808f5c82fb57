/*
 * Decides reachability with one input changed at a time, so that each expectation shows which of
 * the three sources won.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/net/Reachability.h"

namespace {

using engine::Reachability;

TEST(Reachability, OverrideWinsThenTheOfflineSwitchThenTheSystem) {
  unsetenv("NETSWISH_OFFLINE");
  Reachability::SetOverride(false);
  EXPECT_FALSE(Reachability::IsReachable());
  Reachability::SetOverride(true);
  EXPECT_TRUE(Reachability::IsReachable());

  setenv("NETSWISH_OFFLINE", "1", 1);
  EXPECT_TRUE(Reachability::IsReachable());  // the override still wins
  Reachability::SetOverride(std::nullopt);
  EXPECT_FALSE(Reachability::IsReachable());
  // The value "0" has to act like an unset variable, which the comparison after the unsetenv
  // checks.
  setenv("NETSWISH_OFFLINE", "0", 1);
  const bool system = Reachability::IsReachable();  // whatever this machine has; must not crash
  unsetenv("NETSWISH_OFFLINE");
  EXPECT_EQ(Reachability::IsReachable(), system);
}

}  // namespace
