#pragma once
// Critically damped smoothing toward a target (the spring of elastic scroll edges, camera
// followers): reaches the target in about `smoothTime` seconds without overshooting.
// `velocity` carries over between calls.
#include <algorithm>
#include <cmath>

namespace engine {

inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  if (deltaTime <= 0) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // No overshoot past the target.
  if ((target - current > 0) == (result > target)) {
    result = target;
    velocity = 0;
  }
  return result;
}

}  // namespace engine
