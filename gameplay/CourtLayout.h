#pragma once
// Where the court's pieces stand and how a ball flies, tuned together so that a ball thrown
// with the spawner's vertical speed comes down to the basket's catch height `timetravel`
// seconds after it leaves the launch point, and every horizontal force the spawner can pick
// (0.35 to 5.9 units/s) lands inside the basket's reach [-0.5, 2.36]. World units, y up.
//
// The numbers come from Box2D's fixed-step integration (v += g dt; v /= 1 + c dt; x += v dt,
// dt = 0.02 s): with drag c = 2.2/s and gravity 12.0534 units/s² a ball launched at 11.5
// units/s from y 1.75 crosses y 0.75 going down after 77 steps (1.54 s), having travelled
// 0.153 units sideways at 0.35 units/s and 2.584 units at 5.9 units/s.
#include "engine/core/Math.h"

namespace CourtLayout {

inline constexpr float kTravelTime = 1.54f;
inline constexpr float kLaunchSpeedY = 11.5f;
inline constexpr float kGravity = 9.81f;              // the world's gravity
inline constexpr float kBallGravity = 12.0534f;       // what a ball feels
inline constexpr float kBallGravityScale = kBallGravity / kGravity;
inline constexpr float kBallDrag = 2.2f;              // linear damping of a ball, 1/s
inline constexpr float kBallRadius = 0.18f;
inline constexpr engine::Vec3 kAnchor{-0.42f, 1.75f, 0};  // launch point of every ball

// The basket: its centre line's y, the rim and the catch height (the ball's centre when it
// touches the top of the basket's trigger).
inline constexpr float kBasketY = 0.35f;
inline constexpr float kCatchHeight = 0.75f;
inline constexpr float kTriggerTop = kCatchHeight - kBallRadius;  // 0.57
inline constexpr float kTriggerWidth = 0.56f;
inline constexpr float kRimHalfWidth = 0.36f;  // rim posts either side of the centre
inline constexpr float kRimRadius = 0.05f;
inline constexpr float kBasketLeft = -0.5f;
// The basket's art is 0.9 wide: at 2.36 its right side meets the screen's edge (2.8125).
inline constexpr float kBasketRight = 2.36f;

// The shooter's walk and his feet.
inline constexpr float kShooterLeft = -2.5f;
inline constexpr float kShooterRight = -0.9f;
inline constexpr float kShooterY = 0.95f;
inline constexpr float kShooterDrawnRight = 0.17f;  // his art's offset (0.95 wide) from his x

// Floor (a ball touching it costs a life) and the pit below that destroys what falls in.
inline constexpr float kFloorY = -0.35f;
inline constexpr float kPitY = -3.5f;

// The camera looks at the middle of the court; 5.625 units are visible across.
inline constexpr engine::Vec2 kCameraCentre{0.0f, 2.3f};
inline constexpr float kVisibleWidth = 5.625f;

}  // namespace CourtLayout
