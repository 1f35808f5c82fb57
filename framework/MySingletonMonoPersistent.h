#pragma once
// Singleton that survives scene loads (sound manager, fade cover): the registered instance's
// object is marked to survive; a fresh copy in a reloaded scene destroys itself.
#include "engine/scene/Component.h"
#include "framework/SelfRegisteringSingleton.h"

template <class T>
class MySingletonMonoPersistent
    : public SelfRegisteringSingleton<T, engine::Component, SingletonSurvival::KeepInstance> {};
