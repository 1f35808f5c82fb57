// One seed per run: named streams that repeat for a seed, do not shift one another, start
// again with every run, and can be pinned by a test.
#include "engine/core/SeedSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/RandomStream.h"
#include "tests/support/HeadlessApp.h"

namespace {

std::vector<std::uint32_t> Draw(engine::RandomStream& stream, int count) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(stream());
  return values;
}

engine::AppSettings Seeded(std::uint64_t seed) {
  engine::AppSettings settings;
  settings.seed = seed;
  return settings;
}

TEST(SeedSource, AStreamRepeatsForItsSeedAndNoOtherStreamShiftsIt) {
  std::vector<std::uint32_t> alone;
  {
    testing_support::HeadlessApp app(Seeded(42));
    engine::RandomStream spawner("spawner");
    alone = Draw(spawner, 5);
  }
  testing_support::HeadlessApp app(Seeded(42));
  engine::RandomStream effects("effects");
  engine::RandomStream spawner("spawner");
  const auto effectDraws = Draw(effects, 3);  // a draw added elsewhere
  EXPECT_EQ(Draw(spawner, 5), alone);
  EXPECT_NE(effectDraws, std::vector<std::uint32_t>(alone.begin(), alone.begin() + 3));

  testing_support::HeadlessApp other(Seeded(43));
  engine::RandomStream otherSpawner("spawner");
  EXPECT_NE(Draw(otherSpawner, 5), alone);
}

TEST(SeedSource, EveryRunStartsTheStreamsAgainFromItsOwnSeed) {
  testing_support::HeadlessApp app(Seeded(7));
  engine::SeedSource& seeds = app.App().Seeds();
  engine::RandomStream spawner("spawner");
  const auto beforeAnyRun = Draw(spawner, 4);

  // The first run takes the process seed: the menus' draws do not reach into it.
  EXPECT_EQ(seeds.BeginRun(), 7u);
  EXPECT_EQ(Draw(spawner, 4), beforeAnyRun);

  // Later runs take seeds of a sequence of their own, the same for the same process seed.
  const std::uint64_t second = seeds.BeginRun();
  const std::uint64_t third = seeds.BeginRun();
  EXPECT_NE(second, 7u);
  EXPECT_NE(second, third);
  engine::SeedSource again(7);
  (void)again.BeginRun();
  EXPECT_EQ(again.BeginRun(), second);

  // A replay's seed wins, and gives the streams that run had.
  const auto thirdRun = Draw(spawner, 4);
  EXPECT_EQ(seeds.BeginRun(third), third);
  EXPECT_EQ(Draw(spawner, 4), thirdRun);
  EXPECT_EQ(seeds.Seed(), third);
  EXPECT_EQ(seeds.RunCount(), 4);
}

TEST(SeedSource, StreamsOfOneNameDifferAndTheOrderOfTheirFirstDrawNumbersThem) {
  std::vector<std::uint32_t> first;
  {
    testing_support::HeadlessApp app(Seeded(5));
    engine::RandomStream a("background-colour");
    engine::RandomStream b("background-colour");
    first = Draw(a, 3);
    EXPECT_NE(Draw(b, 3), first);
  }
  testing_support::HeadlessApp app(Seeded(5));
  engine::RandomStream a("background-colour");
  engine::RandomStream b("background-colour");
  EXPECT_EQ(Draw(b, 3), first);  // b draws first this time
  // A copy (a component copied from a template) is a stream of its own.
  engine::RandomStream copy(b);
  EXPECT_NE(Draw(copy, 3), Draw(b, 3));
}

TEST(SeedSource, APinnedStreamKeepsItsSequenceAcrossRunsAndWithoutAnApp) {
  engine::RandomStream loose("effects");
  engine::RandomStream again("effects");
  EXPECT_EQ(Draw(loose, 3), Draw(again, 3));  // no App: a fixed sequence per name

  testing_support::HeadlessApp app(Seeded(9));
  engine::RandomStream pinned("spawner");
  pinned.seed(11);
  std::vector<std::uint32_t> drawn = Draw(pinned, 3);
  (void)app.App().Seeds().BeginRun();
  const auto afterRun = Draw(pinned, 3);
  drawn.insert(drawn.end(), afterRun.begin(), afterRun.end());
  std::mt19937 plain(11);
  for (const std::uint32_t value : drawn) EXPECT_EQ(value, plain());
}

}  // namespace
