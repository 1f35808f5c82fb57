/*
 * Scales both parts of the velocity once on entry, so (2, -8) becomes (0.2, -0.8); objects without
 * a BallControl keep theirs.
 */
#include "gameplay/GridSlowDownBall.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "gameplay/BallControl.h"

void GridSlowDownBall::OnTriggerEnter2D(const engine::Collider2D& other) {
  auto* ball = other.GetGameObject().GetComponent<BallControl>();
  if (!ball) return;
  if (engine::Rigidbody2D* body = ball->cache_rigidbody2d()) body->SetVelocity(body->Velocity() * 0.1f);
}
