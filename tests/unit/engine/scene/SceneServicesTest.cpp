/*
 * Tests the registry through which a scene's parts find each other by interface type. Provide
 * registers an object owned by someone else, Emplace creates one that the registry owns and
 * destroys, and Withdraw takes a provider out again. NamedGreeter logs its own destruction, which
 * makes ownership and teardown order visible. The last test runs real scenes to show that services
 * end with the scene that provided them, after its objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneServices.h"
#include "tests/support/HeadlessApp.h"

namespace {

class Greeter {
 public:
  virtual ~Greeter() = default;
  [[nodiscard]] virtual std::string Hello() const = 0;
};

class NamedGreeter final : public Greeter {
 public:
  // The log is optional: without one, the destructor stays silent.
  NamedGreeter(std::string name, std::vector<std::string>* log = nullptr) : name_(std::move(name)), log_(log) {}
  ~NamedGreeter() override {
    if (log_) log_->push_back("~" + name_);
  }
  [[nodiscard]] std::string Hello() const override { return name_; }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

TEST(SceneServices, FindsWhatIsProvidedAndTheLaterProviderWins) {
  engine::SceneServices services;
  EXPECT_EQ(services.Find<Greeter>(), nullptr);

  NamedGreeter first("first");
  NamedGreeter second("second");
  services.Provide<Greeter>(first);
  ASSERT_NE(services.Find<Greeter>(), nullptr);
  EXPECT_EQ(services.Find<Greeter>()->Hello(), "first");

  services.Provide<Greeter>(second);
  EXPECT_EQ(services.Find<Greeter>()->Hello(), "second");
  // The second provider took the place of the first under the same interface, so one entry
  // remains.
  EXPECT_EQ(services.Count(), 1u);

  // The replaced provider going away leaves the later one in place.
  services.Withdraw<Greeter>(&first);
  EXPECT_EQ(services.Find<Greeter>()->Hello(), "second");
  // Withdrawing names the provider as well as the interface. This one is the current provider, so
  // the entry goes, unlike the call before it.
  services.Withdraw<Greeter>(&second);
  EXPECT_EQ(services.Find<Greeter>(), nullptr);
}

TEST(SceneServices, OwnedServicesGoNewestFirstAndWhenReplaced) {
  std::vector<std::string> log;
  {
    engine::SceneServices services;
    services.Emplace<Greeter, NamedGreeter>("a", &log);
    // Kept apart from the Greeter entry although the class derives from Greeter: lookup goes by
    // the type given at registration, so b does not replace a.
    services.Emplace<NamedGreeter>("b", &log);  // its own type is its interface
    services.Emplace<Greeter, NamedGreeter>("c", &log);  // replaces "a"
    EXPECT_EQ(log, (std::vector<std::string>{"~a"}));
    EXPECT_EQ(services.Find<Greeter>()->Hello(), "c");
    EXPECT_EQ(services.Find<NamedGreeter>()->Hello(), "b");
  }
  // On leaving the block, c goes before b because it was created later, even though it took the
  // place of a, which was older than both.
  EXPECT_EQ(log, (std::vector<std::string>{"~a", "~c", "~b"}));
}

// A component that provides itself while it lives, as a screen or a channel does.
class GreeterComponent : public engine::Component, public Greeter {
 public:
  // Keeps a reference to the log, so the log must outlive the component; the test declares it
  // before the app.
  explicit GreeterComponent(std::vector<std::string>& log) : log_(log) {}
  [[nodiscard]] std::string Hello() const override { return "component"; }

 protected:
  void Awake() override { GetWorld().Services().Provide<Greeter>(*this); }
  void OnDestroy() override {
    // The scene's services are still there while its objects go.
    log_.push_back(GetWorld().Services().Find<NamedGreeter>() ? "destroyed, owned still there" : "destroyed alone");
    // Passes itself, so a provider that had replaced it in the meantime would stay registered.
    GetWorld().Services().Withdraw<Greeter>(this);
  }

 private:
  std::vector<std::string>& log_;
};

TEST(SceneServices, ScopedToTheSceneThatProvidedThem) {
  std::vector<std::string> log;
  testing_support::HeadlessApp headless;
  engine::App& app = headless.App();
  app.Scenes().Register(0, "menu", [&](engine::World& world) {
    world.CreateObject("greeter").AddComponent<GreeterComponent>(log);
    // Registered under its own type, so it does not push out the component, which already provides
    // Greeter from its Awake.
    world.Services().Emplace<NamedGreeter>("menu's own", &log);
  });
  app.Scenes().Register(1, "court", [&](engine::World& world) {
    EXPECT_EQ(world.Services().Count(), 0u) << "a new scene starts with no services";
  });
  ASSERT_TRUE(app.Scenes().LoadSceneNow(0));
  headless.RunFrames(1);
  ASSERT_NE(app.GetWorld().Services().Find<Greeter>(), nullptr);
  EXPECT_EQ(app.GetWorld().Services().Find<Greeter>()->Hello(), "component");

  app.Scenes().LoadScene(1);
  headless.RunFrames(1);
  // The component's entry comes first and reports that the owned service was still findable. Only
  // then is that service destroyed.
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed, owned still there", "~menu's own"}));
  EXPECT_EQ(app.GetWorld().Services().Find<Greeter>(), nullptr);
}

}  // namespace
