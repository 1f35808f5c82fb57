#pragma once
// Shared read of the auto-creating singletons: when no instance is known, log that, take the
// first object of type T in the loaded scene (an error line when there are several), else
// create an object named after T carrying a new T.
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

template <class T>
T* FindOrCreateSingleton() {
  engine::App* app = engine::App::Current();
  if (!app) return nullptr;
  const std::string name = engine::TypeName<T>();
  engine::Log::Info("Don't have ", name, " on Scene");
  const auto found = app->GetWorld().FindObjectsOfType<T>();
  if (found.size() > 1) engine::Log::Error("There is more than one ", name, " in the scene.");
  if (!found.empty()) return found.front();
  return &app->GetWorld().CreateObject(name).template AddComponent<T>();
}
