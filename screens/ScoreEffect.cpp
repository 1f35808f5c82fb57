#include "screens/ScoreEffect.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "screens/ScoreEffect_item.h"

engine::GameObject* ScoreEffect::SpawnCopy(engine::GameObject* original, const std::string& text) {
  if (!original) {
    engine::Log::Warning("ScoreEffect: no template for '", text, "'");
    return nullptr;
  }
  engine::GameObject& copy = GetWorld().Instantiate(*original, &GetGameObject());
  if (auto* item = copy.GetComponent<ScoreEffect_item>(); item && item->txt) item->txt->SetText(text);
  copy.SetActive(true);
  return &copy;
}

engine::GameObject* ScoreEffect::Spawn_notify(engine::Vec3 /*wpos*/, const std::string& value) {
  return SpawnCopy(pf_textnoti.Get(), value);
}

std::string ScoreEffect::PlusStarText(int value) {
  if (value > 0) return engine::Concat("+", value);
  if (value < 0) return engine::Concat(value);
  return {};
}

engine::GameObject* ScoreEffect::Spawn_plusStar(int value) { return SpawnCopy(pf_plusStar.Get(), PlusStarText(value)); }

engine::GameObject* ScoreEffect::Spawn_Text_Effect(engine::Vec3 /*wpos*/, std::uint32_t score) {
  engine::GameObject* copy = SpawnCopy(score < 100 ? pf_text.Get() : pf_textPerfect.Get(), engine::Concat("+", score));
  if (copy) {
    const float scale = 0.5f + 0.25f * static_cast<float>(score) / 100.0f;
    copy->GetTransform().SetLocalScale({scale, scale, scale});
  }
  return copy;
}
