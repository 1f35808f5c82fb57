/*
 * Pins down how the singleton bases differ in who creates the instance, what happens to a second
 * one and what outlives a scene load. Some register themselves when their component wakes, some
 * search the scene on first read and create an object if they find none, and one is a plain object
 * without a scene. Destruction is deferred, so the tests run a frame before they check that an
 * object is gone. Instances are held statically, and each component test starts its own headless
 * App to get an empty world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "framework/MonoObjectGame.h"
#include "framework/MySingletonMono.h"
#include "framework/MySingletonMonoAutoCreate.h"
#include "framework/MySingletonMonoPersistent.h"
#include "framework/MySingletonPersistentAutoCreate.h"
#include "framework/Orbrook/CrossPromotion/SingletonCpro.h"
#include "framework/Orbrook/Utils/Singleton.h"
#include "framework/Orbrook/Utils/SingletonMono.h"
#include "tests/support/HeadlessApp.h"

namespace {

using testing_support::HeadlessApp;

// An override of Awake has to call the base first, since that is where the instance registers or a
// duplicate is marked to go. The duplicate is not destroyed on the spot, so the code after the
// call still runs on it.
class Manager : public MySingletonMono<Manager> {
 public:
  int creationWork = 0;

 protected:
  void Awake() override {
    MySingletonMono<Manager>::Awake();
    ++creationWork;  // runs once on a duplicate too, before it goes
  }
};

// Each base takes the derived class as its template argument, so every type here has an instance
// of its own and the tests do not mix.
class Keeper : public MySingletonMonoPersistent<Keeper> {};
class Lazy : public MySingletonMonoAutoCreate<Lazy> {};
class LazyKept : public MySingletonPersistentAutoCreate<LazyKept> {};
class AnalyticService : public Orbrook::Utils::SingletonMono<AnalyticService> {};
class PromoService : public Orbrook::CrossPromotion::SingletonCpro<PromoService> {};
class Body : public engine::Component {};
class Carrier : public MonoObjectGame {
 public:
  ComponentCache<Body> body;
};
struct Plain : Orbrook::Utils::Singleton<Plain> {
  int value = 7;
};

// The hook holds `this`, so the object must stay where it was built. The destructor takes the hook
// off before `lines` is gone.
struct CapturedLog {
  CapturedLog() {
    id = engine::Log::AddHook([this](engine::LogLevel level, std::string_view m) {
      lines.push_back(std::string(engine::ToString(level)) + ": " + std::string(m));
    });
  }
  ~CapturedLog() { engine::Log::RemoveHook(id); }
  int id;
  std::vector<std::string> lines;
};

TEST(SelfRegisteringSingleton, FirstStaysSecondIsGoneAfterTheFrame) {
  HeadlessApp app;
  auto& first = app.World().CreateObject("first").AddComponent<Manager>();
  auto& secondObject = app.World().CreateObject("second");
  auto& second = secondObject.AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &first);
  EXPECT_EQ(second.creationWork, 1);
  // A Ref turns empty when its object is destroyed, whereas the plain reference `secondObject`
  // must not be touched after the frame.
  engine::Ref<engine::GameObject> secondRef = &secondObject;
  app.RunFrames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(Manager::Instance(), &first);

  // Destroying the registered instance clears the slot, so a component made later can take it.
  engine::Destroy(first.GetGameObject());
  app.RunFrames(1);
  EXPECT_EQ(Manager::Instance(), nullptr);  // absent, and reading it creates nothing
  EXPECT_EQ(app.World().ObjectCount(), 0u);
  auto& later = app.World().CreateObject("later").AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), &later);
}

// Each load builds the scene anew and with it a fresh Keeper. The original survived the load and
// keeps the slot, so the copy removes itself and exactly one is left.
TEST(SelfRegisteringSingleton, PersistentSurvivesSceneLoadsAndFreshCopiesGo) {
  HeadlessApp app;
  int builds = 0;
  app.App().Scenes().Register(0, "start", [&](engine::World& world) {
    ++builds;
    world.CreateObject("sound").AddComponent<Keeper>();
  });
  app.App().Scenes().LoadSceneNow(0);
  Keeper* original = Keeper::Instance();
  ASSERT_NE(original, nullptr);
  // Unlike LoadSceneNow, this load is carried out by the frames that follow.
  app.App().Scenes().LoadScene(0);
  app.RunFrames(2);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(Keeper::Instance(), original);
  EXPECT_EQ(app.World().FindObjectsOfType<Keeper>().size(), 1u);
}

// This kind does not register on waking: the first read finds the slot empty, logs that, searches
// the scene and takes the first of the three with an error. The second read uses the stored
// instance and logs nothing. The extra objects are left alone, hence still three.
TEST(AutoCreateSingleton, ThreeCandidatesGiveTheFirstWithOneInfoAndOneError) {
  HeadlessApp app;
  std::vector<Lazy*> made;
  for (int i = 0; i < 3; ++i) made.push_back(&app.World().CreateObject("lazy").AddComponent<Lazy>());
  // Created after the objects, so it records only what the reads log.
  CapturedLog log;
  EXPECT_EQ(Lazy::Instance(), made[0]);
  EXPECT_EQ(Lazy::Instance(), made[0]);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"info: Don't have Lazy on Scene",
                                                 "error: There is more than one Lazy in the scene."}));
  EXPECT_EQ(app.World().ObjectCount(), 3u);

  engine::Destroy(made[0]->GetGameObject());
  app.RunFrames(1);
  EXPECT_EQ(Lazy::Instance(), made[1]);  // forgotten on destruction, found again
}

TEST(AutoCreateSingleton, CreatesAnObjectNamedAfterTheTypeAndPersistentOneSurvives) {
  HeadlessApp app;
  CapturedLog log;
  Lazy* lazy = Lazy::Instance();
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->GetGameObject().Name(), "Lazy");
  LazyKept* kept = LazyKept::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->GetGameObject().SurvivesSceneLoad());
  // A second component of the persistent kind is removed with its object by the next frame, while
  // the non-persistent kind above tolerates extras.
  auto& duplicate = app.World().CreateObject("again");
  duplicate.AddComponent<LazyKept>();
  engine::Ref<engine::GameObject> duplicateRef = &duplicate;
  app.RunFrames(1);
  EXPECT_FALSE(duplicateRef);
  EXPECT_EQ(LazyKept::Instance(), kept);
}

TEST(ServiceSingleton, CreatesOneMarkedObjectOnFirstRead) {
  HeadlessApp app;
  // Asking whether the instance is valid does not create it; only reading it does.
  EXPECT_FALSE(AnalyticService::IsInstanceValid());
  AnalyticService* service = AnalyticService::Instance();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->GetGameObject().Name(), "[@AnalyticService]");
  EXPECT_EQ(AnalyticService::Instance(), service);
  EXPECT_EQ(AnalyticService::instance(), service);
  EXPECT_TRUE(AnalyticService::IsInstanceValid());
  EXPECT_EQ(app.World().ObjectCount(), 1u);

  auto& placed = app.World().CreateObject("promo").AddComponent<PromoService>();
  EXPECT_EQ(PromoService::instance(), &placed);  // found in the scene, nothing created
  EXPECT_EQ(app.World().ObjectCount(), 2u);
}

// With no App there is no world to create an object in, so the read returns null instead of
// failing.
TEST(ServiceSingleton, LowerCaseReadOutsideTheGameGivesNothing) {
  { HeadlessApp app; }  // no App is running now
  EXPECT_EQ(AnalyticService::instance(), nullptr);
}

// No App is needed here, as the type is not a component.
TEST(PlainSingleton, MadeOnceOnFirstRead) {
  Plain* plain = Plain::Instance();
  EXPECT_EQ(plain->value, 7);
  EXPECT_EQ(Plain::Instance(), plain);
}

// A failed lookup is not remembered: Cached returns null while the component is missing and finds
// it as soon as it has been added. The built-in rigidbody cache behaves the same way.
TEST(MonoObjectGame, CachedComponentIsLookedUpUntilItExists) {
  HeadlessApp app;
  auto& object = app.World().CreateObject("ball");
  auto& carrier = object.AddComponent<Carrier>();
  EXPECT_EQ(carrier.Cached(carrier.body), nullptr);
  auto& body = object.AddComponent<Body>();
  EXPECT_EQ(carrier.Cached(carrier.body), &body);
  EXPECT_EQ(&carrier.cache_transform(), &object.GetTransform());

  EXPECT_EQ(carrier.cache_rigidbody2d(), nullptr);
  auto& rigidbody = object.AddComponent<engine::Rigidbody2D>();
  EXPECT_EQ(carrier.cache_rigidbody2d(), &rigidbody);

  engine::Ref<engine::GameObject> ref = &object;
  carrier.SelfDestroy();
  app.RunFrames(1);
  EXPECT_FALSE(ref);  // the whole object, not only the component
}

}  // namespace
