#pragma once
// Scene singleton for a game object that its owner drives (the ball spawner).
#include "framework/MonoObjectGame.h"
#include "framework/SelfRegisteringSingleton.h"

template <class T>
class MySingletonMonoObjectGame : public SelfRegisteringSingleton<T, MonoObjectGame, SingletonSurvival::None> {};
