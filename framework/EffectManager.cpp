/*
 * Reuses effect copies instead of instantiating one for every request. Start fills the queues, the
 * create calls take a copy from the front, and PushIntoPool puts it at the back again. Copies
 * registered for updating are held in a separate list, which Update works through one entry per
 * frame. The static calls find the pool through Instance and start no effect when that is null.
 */
#include "framework/EffectManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "framework/MyUtils.h"

void EffectManager::Start() { CreateAllPoolObject(); }

void EffectManager::CreateAllPoolObject() {
  // A second run would clear the queues and instantiate another set of copies.
  if (created_) return;
  created_ = true;
  for (PoolInfo& info : infoPoolList) {
    if (!info.item) continue;
    engine::GameObject& templ = *info.item;
    templ.SetActive(false);
    auto& queue = dicPool[templ.Name()];
    queue.clear();
    for (int i = 0; i < info.poolCount; ++i) {
      engine::GameObject& copy = GetWorld().Instantiate(templ, &GetGameObject());
      copy.SetActive(false);
      auto* p = copy.GetComponent<PoolParticle>();
      if (!p) {
        engine::Log::Error("Effect template ", templ.Name(), " has no PoolParticle");
        break;
      }
      // PushIntoPool finds the way back to the right queue by this key, not by the copy's own
      // name.
      p->nameprefab = templ.Name();
      queue.emplace_back(p);
    }
  }
}

PoolParticle* EffectManager::Create(const std::string& name, engine::Vec3 wPos, engine::Vec3 mainPos,
                                    engine::GameObject* followTarget, engine::GameObject* parent) {
  EffectManager* manager = Instance();
  if (!manager) return nullptr;
  // A mainPos of exactly zero skips the screen test, so the effect is made wherever wPos lies;
  // CreateWithBurst has no such exception.
  if (!(mainPos == engine::Vec3{}) && !MyUtils::CheckInScreen(wPos, mainPos, 0, true)) return nullptr;
  PoolParticle* p = manager->GetPoolParticle(name);
  if (!p) return nullptr;
  p->GetTransform().SetPosition(wPos);
  p->GetTransform().SetRotation(0);
  p->followTarget = followTarget;
  if (parent) p->GetGameObject().SetParent(parent);
  return p;
}

void EffectManager::CreateWithRotation(const std::string& name, engine::Vec3 wPos, engine::Vec3 /*mainPos*/,
                                       float rotation) {
  EffectManager* manager = Instance();
  PoolParticle* p = manager ? manager->GetPoolParticle(name) : nullptr;
  if (!p) return;
  p->GetTransform().SetPosition(wPos);
  p->GetTransform().SetRotation(rotation);
}

PoolParticle* EffectManager::CreateWithBurst(const std::string& name, engine::Vec3 wPos, engine::Vec3 mainPos,
                                             int amount) {
  EffectManager* manager = Instance();
  if (!manager || !MyUtils::CheckInScreen(wPos, mainPos, 0, true)) return nullptr;
  PoolParticle* p = manager->GetPoolParticle(name);
  if (!p) return nullptr;
  p->GetTransform().SetPosition(wPos);
  p->GetTransform().SetRotation(0);
  if (p->particle) {
    engine::ParticleSettings settings = p->particle->Settings();
    if (settings.bursts.empty()) settings.bursts.push_back({});
    // The bounds are inclusive: an amount of 10 gives 10 to 13 particles. The count is replaced,
    // not added to, so a reused copy does not build up; later bursts keep theirs.
    settings.bursts.front().count = amount + std::uniform_int_distribution<int>(0, 3)(manager->random_);
    p->particle->SetSettings(settings);
    p->particle->Play(true);
  }
  return p;
}

void EffectManager::PushIntoPool(PoolParticle& p) {
  EffectManager* manager = Instance();
  // Done before the null check, so the copy is hidden even when there is no manager to take it
  // back.
  p.GetGameObject().SetActive(false);
  if (!manager) return;
  p.GetGameObject().SetParent(&manager->GetGameObject());
  manager->dicPool[p.nameprefab].emplace_back(&p);
}

PoolParticle* EffectManager::GetPoolParticle(const std::string& name) {
  const auto it = dicPool.find(name);
  if (it == dicPool.end()) return nullptr;
  auto& queue = it->second;
  while (!queue.empty()) {
    engine::Ref<PoolParticle> p = queue.front();
    queue.pop_front();
    if (!p) continue;  // a copy destroyed from outside
    p->Play();
    return p.Get();
  }
  return nullptr;
}

void EffectManager::RegisterForUpdating(PoolParticle& p) {
  // A copy registered twice would otherwise be checked twice per round.
  const engine::Ref<PoolParticle> ref(&p);
  if (std::find(listParticleUpdate.begin(), listParticleUpdate.end(), ref) == listParticleUpdate.end())
    listParticleUpdate.push_back(ref);
}

void EffectManager::UnRegisterForUpdating(PoolParticle& p) {
  std::erase_if(listParticleUpdate, [&p](const engine::Ref<PoolParticle>& r) { return !r || r.Get() == &p; });
}

size_t EffectManager::ReadyCount(const std::string& name) const {
  // Uses find because operator[] would add an empty queue for an unknown name.
  const auto it = dicPool.find(name);
  return it == dicPool.end() ? 0 : it->second.size();
}

void EffectManager::Update() {
  std::erase_if(listParticleUpdate, [](const engine::Ref<PoolParticle>& r) { return !r; });
  if (listParticleUpdate.empty()) return;
  const int last = static_cast<int>(listParticleUpdate.size()) - 1;
  // Starts a new round from the end: with three entries the index runs 2, 1, 0, then -1 becomes 2
  // again. Going downwards means that an entry removed during its own check shifts only those
  // already visited.
  if (indexParticleUpdate < 0 || indexParticleUpdate > last) indexParticleUpdate = last;
  engine::Ref<PoolParticle> p = listParticleUpdate[static_cast<size_t>(indexParticleUpdate)];
  if (p) p->UpdateGame();
  --indexParticleUpdate;
}
