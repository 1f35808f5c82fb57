/*
 * Destroys the object behind each collider that enters or hits the zone, whatever it is; a
 * collision without an object is ignored.
 */
#include "gameplay/DieZone.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void DieZone::OnTriggerEnter2D(const engine::Collider2D& other) { GetWorld().Destroy(other.GetGameObject()); }

void DieZone::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject) GetWorld().Destroy(*collision.gameObject);
}
