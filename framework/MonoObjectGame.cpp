/*
 * Hands the component's whole owning object to the world for destruction.
 */
#include "framework/MonoObjectGame.h"

#include "engine/scene/World.h"

void MonoObjectGame::SelfDestroy() { GetWorld().Destroy(GetGameObject()); }
