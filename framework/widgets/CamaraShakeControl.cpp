/*
 * Moves the object towards a target offset that flips between up and down while shake time
 * remains, then back to beginPos.
 */
#include "framework/widgets/CamaraShakeControl.h"

#include <algorithm>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

void CamaraShakeControl::Awake() {
  Instance = this;
  beginPos = GetTransform().LocalPosition();
}

void CamaraShakeControl::Shake(float scale) {
  // Update can leave the time below zero; without this reset the debt would shorten the new shake.
  time = std::max(time, 0.0f);
  richter = std::min(MaxRicher, richter + forceUnit * scale);
  time = std::max(0.1f, time + timeShake * scale);
}

void CamaraShakeControl::Update() {
  if (engine::App* app = engine::App::Current(); app && app->GetInput().GetKeyDown(engine::Key::Q)) Shake(1);
  const engine::Vec3 position = GetTransform().LocalPosition();
  if (time > 0) {
    time -= static_cast<float>(engine::Time::deltaTime());
    // Turns round once within 0.02 of the target, using the strength left at that moment.
    if ((position - (beginPos + targetTo)).Length() <= 0.02f) targetTo.y = targetTo.y > 0 ? -richter : richter;
  }
  if (time <= 0) targetTo = {};
  richter = engine::Lerp(richter, 0.0f, 0.1f);
  if (!stop) GetTransform().SetLocalPosition(engine::Lerp(position, beginPos + targetTo, speedCam));
}
