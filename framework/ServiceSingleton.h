#pragma once
// Shared read of the service-kit singletons: the first active T of the loaded scene, else a
// new object named "[@" + the type's name + "]" carrying a new T.
#include <string>

#include "engine/core/App.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

template <class T>
T* FindOrCreateServiceSingleton() {
  engine::App* app = engine::App::Current();
  if (!app) return nullptr;
  if (T* found = app->GetWorld().FindObjectOfType<T>()) return found;
  return &app->GetWorld().CreateObject("[@" + engine::TypeName<T>() + "]").template AddComponent<T>();
}
