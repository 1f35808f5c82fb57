#pragma once
// Watches a run for its summary: every launch, each ball's arrival at the catch height (in
// song time: the music position at its launch plus the physics time it has flown), and the
// basket's totals. The headless autoplay prints it as one line of key=value pairs.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "gameplay/BallCreatorControl.h"

class RunReport : public engine::Component {
 public:
  struct Flight {
    engine::Ref<engine::GameObject> ball;
    float noteTime = 0;
    float musicTime = 0;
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
  bool ended = false;

  // Starts watching the spawner's launches.
  void Watch(BallCreatorControl& spawner);
  [[nodiscard]] double ArrivalMeanMs() const { return arrivals ? arrivalSumMs / arrivals : 0; }
  // "song=3 notes=120 balls=118 caught=... arrival_mean_ms=...".
  [[nodiscard]] std::string SummaryLine() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void AfterPhysicsStep();
  std::vector<Flight> flights_;
  engine::Ref<BallCreatorControl> spawner_;  // the run's spawner and, through it, its basket
  int hook_ = 0;
};
