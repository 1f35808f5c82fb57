#pragma once
// Scene singleton of the game's managers (GameControl, CanvasManager...): registers itself
// at creation, lives with its scene.
#include "framework/MonoObjectGame.h"
#include "framework/SelfRegisteringSingleton.h"

template <class T>
class MySingletonMono : public SelfRegisteringSingleton<T, MonoObjectGame, SingletonSurvival::None> {};
