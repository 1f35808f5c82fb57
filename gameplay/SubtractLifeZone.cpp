/*
 * Sends trigger and collision contacts through the same judgement, so the floor works with either
 * kind of collider.
 */
#include "gameplay/SubtractLifeZone.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/GameObject.h"
#include "gameplay/BallControl.h"
#include "gameplay/BasketControl.h"

void SubtractLifeZone::OnTriggerEnter2D(const engine::Collider2D& other) { Judge(other.GetGameObject()); }

void SubtractLifeZone::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject) Judge(*collision.gameObject);
}

void SubtractLifeZone::Judge(engine::GameObject& object) {
  auto* ball = object.GetComponent<BallControl>();
  // Objects that are no ball are ignored, and a ball already marked dead costs no second life.
  if (!ball || ball->isDie) return;
  // Without a basket no life is taken, but the ball still dies.
  if (basket) {
    basket->SubLife();
    basket->ResetPerfectCount();
  }
  ball->StopPlayParticleFire();
  ball->Die();
}
