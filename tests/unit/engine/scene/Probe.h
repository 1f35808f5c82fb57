/*
 * Gives the scene tests a component whose only effect is a log entry for each step, so that an
 * expected order can be written as a plain list. Tests pass in the log and keep it alive for as
 * long as any probe, since a probe holds only a pointer to it.
 */
#pragma once
// A component that writes every lifecycle step it receives, as "name:Step", to a shared log.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace scene_test {

using Steps = std::vector<std::string>;

class Probe : public engine::Component {
 public:
  Probe(Steps& steps, std::string name) : steps_(&steps), name_(std::move(name)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { if (recordFrames) Note("FixedUpdate"); }
  void Update() override { if (recordFrames) Note("Update"); }
  void LateUpdate() override { if (recordFrames) Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  // One callback serves both directions, so the log tells them apart by the argument.
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

  // Off by default, so that running frames does not fill the log with steps a test is not about.
  bool recordFrames = false;

 private:
  void Note(const char* step) { steps_->push_back(name_ + ":" + step); }
  Steps* steps_;
  std::string name_;
};

}  // namespace scene_test
