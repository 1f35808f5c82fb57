#pragma once
// The particle-effect pool: for each effect template a queue of ready, inactive copies made
// once at start-up. A request by name takes the oldest copy, places it and plays it; one
// playing copy per frame is checked and, once its particles are gone, goes back to its
// queue. An empty queue (or a name with none) shows nothing.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RandomStream.h"
#include "engine/scene/Ref.h"
#include "framework/MySingletonMonoPersistent.h"
#include "framework/PoolParticle.h"

class EffectManager : public MySingletonMonoPersistent<EffectManager> {
 public:
  std::vector<PoolInfo> infoPoolList;
  std::map<std::string, std::deque<engine::Ref<PoolParticle>>, std::less<>> dicPool;
  int indexParticleUpdate = -1;
  std::vector<engine::Ref<PoolParticle>> listParticleUpdate;

  void CreateAllPoolObject();
  static PoolParticle* Create(const std::string& name, engine::Vec3 wPos, engine::Vec3 mainPos,
                              engine::GameObject* followTarget, engine::GameObject* parent);
  static void CreateWithRotation(const std::string& name, engine::Vec3 wPos, engine::Vec3 mainPos, float rotation);
  static PoolParticle* CreateWithBurst(const std::string& name, engine::Vec3 wPos, engine::Vec3 mainPos, int amount);
  static void PushIntoPool(PoolParticle& p);
  PoolParticle* GetPoolParticle(const std::string& name);
  PoolParticle* GetPoolParticle(const engine::GameObject& templateObject) { return GetPoolParticle(templateObject.Name()); }
  void RegisterForUpdating(PoolParticle& p);
  void UnRegisterForUpdating(PoolParticle& p);
  // Ready copies of `name` (0 for an unknown name).
  [[nodiscard]] size_t ReadyCount(const std::string& name) const;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool created_ = false;
  engine::RandomStream random_{"effects"};
};
