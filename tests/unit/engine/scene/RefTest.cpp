/*
 * Tests the reference type that turns absent by itself when its target is destroyed. References
 * are taken to an object, to a component and to that component through its base type, and then
 * read before and after the frame that carries out the destruction. Destroy only marks the target,
 * so a frame must run before a reference reads as absent.
 */
#include "engine/scene/Ref.h"

#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "tests/support/HeadlessApp.h"

namespace {

class Marker : public engine::Component {
 public:
  int value = 7;
};

TEST(Ref, ReadsAbsentOnceTheObjectIsGone) {
  testing_support::HeadlessApp headless;
  engine::GameObject& object = headless.World().CreateObject("a");
  engine::GameObject& child = headless.World().CreateObject("child", &object);
  Marker& marker = child.AddComponent<Marker>();

  engine::Ref<engine::GameObject> objectRef = &object;
  engine::Ref<Marker> markerRef = &marker;
  engine::Ref<engine::Component> asBase = &marker;
  engine::Ref<Marker> empty;
  EXPECT_TRUE(objectRef);
  EXPECT_EQ(markerRef->value, 7);
  EXPECT_EQ(asBase.Get(), &marker);
  EXPECT_FALSE(empty);
  // A reference that was never set compares equal to null, just like one whose target has gone.
  EXPECT_TRUE(empty == nullptr);

  // Only the parent is destroyed. The marker sits on the child, so its two references show that
  // the destruction reaches down the tree.
  engine::Destroy(object);
  EXPECT_TRUE(objectRef) << "still there until the end of the frame";
  headless.RunFrames(1);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(markerRef) << "children and their components go with the parent";
  EXPECT_TRUE(asBase.IsAbsent());
}

TEST(Ref, ComponentDestroyedAloneReadsAbsentWhileItsObjectStays) {
  testing_support::HeadlessApp headless;
  engine::GameObject& object = headless.World().CreateObject("a");
  engine::Ref<Marker> first = &object.AddComponent<Marker>();
  engine::Ref<Marker> second = &object.AddComponent<Marker>();
  engine::Destroy(*first);
  headless.RunFrames(1);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  // Two components of the same type share the object. Once the first is gone, a lookup by type
  // finds the second.
  EXPECT_EQ(object.GetComponent<Marker>(), second.Get());
}

}  // namespace
