#pragma once
// Watches a run for its summary: every launch, each ball's arrival at the catch height (in
// song time: the music position at its launch plus the physics time it has flown, which is
// shorter by what it started with when it left late), how far that is from its note (moved
// by the audio offset it was launched with), and the basket's totals. It never reads the
// song clock itself: a replay answers the spawner's reads in order. The headless autoplay prints it as
// one line of key=value pairs.
//
// `run_hash` fingerprints the run as a repeat must reproduce it: the physics step of every
// launch (counted from the first) with the ball's start state, the step and place at which
// every ball reached the catch height, and the totals. Two runs with the same hash played
// the same balls alike.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fnv1a.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "gameplay/BallCreatorControl.h"

class RunReport : public engine::Component {
 public:
  struct Flight {
    engine::Ref<engine::GameObject> ball;
    float dueTime = 0;    // song time it should cross at: its note, moved by the offset
    float musicTime = 0;  // song position at its launch
    float previousY = 0;
    int steps = 0;
    bool arrived = false;
  };

  int songIndex = -1;
  int balls = 0;
  int arrivals = 0;
  double arrivalMaxMs = 0;
  double arrivalSumMs = 0;
  bool reviveOffered = false;
  bool revived = false;
  bool ended = false;

  // Starts watching the spawner's launches.
  void Watch(BallCreatorControl& spawner);
  [[nodiscard]] double ArrivalMeanMs() const { return arrivals ? arrivalSumMs / arrivals : 0; }
  // "song=3 seed=7 notes=120 balls=118 caught=... run_hash=...".
  [[nodiscard]] std::string SummaryLine() const;
  // The fingerprint of the run so far, totals included.
  [[nodiscard]] std::uint64_t RunHash() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AfterPhysicsStep();
  std::vector<Flight> flights_;
  engine::Fnv1a hash_;  // launches and arrivals, in order
  std::int64_t step_ = 0;  // physics steps since watching began
  std::int64_t firstLaunch_ = -1;  // the step of the first launch
  engine::Ref<BallCreatorControl> spawner_;  // the run's spawner and, through it, its basket
  int hook_ = 0;
};
