#pragma once
// Like MySingletonMonoPersistent, except that each new component marks its own object.
#include "engine/scene/Component.h"
#include "framework/SelfRegisteringSingleton.h"

template <class T>
class MySingletonPersistent : public SelfRegisteringSingleton<T, engine::Component, SingletonSurvival::KeepSelf> {};
