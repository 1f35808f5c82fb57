// A simulated frame waits for the background work it depends on; a real clock never does.
#include "engine/core/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/App.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

TEST(BackgroundWork, ASimulatedFrameStartsOnlyOnceEveryTicketIsBack) {
  testing_support::HeadlessApp app;
  std::atomic<bool> finished = false;
  bool seenAtFrameStart = false;
  app.App().AddHook(engine::FramePhase::BeginFrame, [&] { seenAtFrameStart = finished.load(); });

  std::jthread worker([&finished, ticket = engine::BackgroundWork::Begin()]() mutable {
    std::this_thread::sleep_for(50ms);  // much longer than a simulated frame takes
    finished = true;
    ticket.Done();
  });
  app.RunFrames(1);
  EXPECT_TRUE(seenAtFrameStart);
  EXPECT_EQ(app.App().Background().Pending(), 0u);
}

TEST(BackgroundWork, TicketsAreGivenBackOnceAndARealClockTakesNone) {
  engine::BackgroundWork work;
  {
    engine::BackgroundWork::Ticket ticket = work.Track();
    engine::BackgroundWork::Ticket moved = std::move(ticket);
    EXPECT_EQ(work.Pending(), 1u);
    moved.Done();
    moved.Done();
    EXPECT_EQ(work.Pending(), 0u);
    engine::BackgroundWork::Ticket dropped = work.Track();
  }
  EXPECT_EQ(work.Pending(), 0u);  // the destructor gave it back
  work.WaitIdle();

  EXPECT_FALSE(engine::BackgroundWork::Begin().Held());  // no App
  testing_support::TempDir data;
  engine::AppSettings windowed;
  windowed.logToFile = false;
  windowed.dataDir = data.Path();
  engine::App real(windowed);
  EXPECT_FALSE(engine::BackgroundWork::Begin().Held());
}

}  // namespace
