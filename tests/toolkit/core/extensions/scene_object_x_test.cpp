// Scene-object, transform, component and UI-rectangle helpers.
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/particle_system.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/core/extensions/rect_transform_x.h"
#include "toolkit/core/extensions/scene_object_x.h"

namespace VantoraTools::Core::Extensions {
namespace {

using platform::SceneObject;

// Gives each test its own engine, with log echo switched off while it runs.
class SceneObjectXTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::Log::SetEcho(false); }
  // The echo switch is static and outlives the fixture, so it has to be turned back on for
  // whatever runs next.
  void TearDown() override { platform::Log::SetEcho(true); }
  SceneObject* Child(SceneObject* parent, const char* name) {
    SceneObject* o = engine.CreateObject(name);
    o->transform().SetParent(&parent->transform());
    return o;
  }
  // gtest builds a new fixture for each test, so no objects are left over from an earlier one. The
  // search for a camera in an empty engine relies on this.
  platform::Engine engine;
};

TEST_F(SceneObjectXTest, SetLayerAloneOrWithDescendants) {
  SceneObject* root = engine.CreateObject("root");
  SceneObject* child = Child(root, "child");
  SceneObject* grandchild = Child(child, "grandchild");
  SceneObjectX::SetLayer(*root, 3);
  EXPECT_EQ(root->layer, 3);
  EXPECT_EQ(child->layer, 0);
  // The flag extends the change to descendants. The grandchild is checked because stopping at
  // direct children would miss it.
  SceneObjectX::SetLayer(*root, 5, true);
  EXPECT_EQ(grandchild->layer, 5);
}

TEST_F(SceneObjectXTest, GetOrAddAndCopyComponent) {
  SceneObject* a = engine.CreateObject("a");
  auto* cam = SceneObjectX::GetOrAddComponent<platform::Camera>(*a);
  // The same pointer must come back, as a second call may not add a second camera.
  EXPECT_EQ(SceneObjectX::GetOrAddComponent<platform::Camera>(*a), cam);
  cam->fieldOfView = 42;
  cam->backgroundColor = platform::Color::red();
  SceneObject* b = engine.CreateObject("b");
  auto* copy = SceneObjectX::CopyComponent(*b, *cam);
  EXPECT_EQ(copy->fieldOfView, 42);
  EXPECT_EQ(copy->backgroundColor, platform::Color::red());
  auto* fx = a->AddComponent<platform::ParticleSystem>();
  // Through the base references both arguments have the same static type, so the difference in
  // class has to be found from the objects at run time.
  EXPECT_EQ(ComponentX::CopyFieldsOf(static_cast<platform::Component&>(*cam),
                                     static_cast<const platform::Component&>(*fx)),
            nullptr)
      << "different classes copy nothing";
}

TEST_F(SceneObjectXTest, ClosestObjectFirstFoundWinsTies) {
  EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<platform::Camera>({0, 0, 0}), nullptr);
  auto place = [&](const char* name, glm::vec3 at) {
    SceneObject* o = engine.CreateObject(name);
    o->transform().SetPosition(at);
    return o->AddComponent<platform::Camera>();
  };
  // left and right are both 2 away from the origin. left is created first and must win, so a later
  // object at an equal distance may not replace it.
  auto* left = place("left", {-2, 0, 0});
  place("right", {2, 0, 0});
  place("far", {0, 0, 9});
  EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<platform::Camera>({0, 0, 0}), left);
}

TEST_F(SceneObjectXTest, ChildrenAndSafeDestroyWaitForTheEndOfTheFrame) {
  SceneObject* box = engine.CreateObject("box");
  SceneObject* plain = Child(box, "plain");
  SceneObject* withCam = Child(box, "cam");
  withCam->AddComponent<platform::Camera>();
  SceneObject* grand = Child(plain, "grand");
  grand->AddComponent<platform::Camera>();
  // Both counts stop at direct children: grand has a camera too, but it hangs below plain and is
  // left out.
  EXPECT_EQ(TransformX::GetOnlyChildren(box->transform()).size(), 2u);
  EXPECT_EQ(TransformX::GetOnlyChildrenOfType<platform::Camera>(box->transform()).size(), 1u);

  TransformX::SafeDestroyChildrenOfType<platform::Camera>(box->transform(), true);
  EXPECT_EQ(box->transform().childCount(), 2) << "deferred even when forced";
  // Destroyed objects leave their parent during the step, so child counts taken before it still
  // include them.
  engine.Step(0.02f);
  // plain stays, although its own child has a camera, because the type is looked for on the direct
  // children themselves.
  EXPECT_EQ(box->transform().childCount(), 1);
  TransformX::SafeDestroyChildren(box->transform());
  // The null result lets a caller clear its pointer in the same statement. box is destroyed while
  // its children are already waiting to go, and the step has to cope with both requests.
  EXPECT_EQ(ObjectX::SafeDestroy(box), nullptr);
  engine.Step(0.02f);
  EXPECT_EQ(engine.scenes().GetActiveScene()->rootCount(), 0);
}

TEST_F(SceneObjectXTest, RectangleEdgeSetters) {
  auto* rt = engine.CreateObject("panel")->AddComponent<platform::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetOffsetMin({1, 2});
  rt->SetOffsetMax({-3, -4});
  // The rows build on one another: each starts from the offsets the row before left, so they
  // cannot be reordered. Left and bottom go into offsetMin as given, while right and top are
  // insets from the far edge and are stored negated in offsetMax, 20 becoming -20.
  struct Case {
    void (*set)(platform::RectTransform&, float);
    float value;
    glm::vec2 offsetMin, offsetMax;
  } cases[] = {
      {RectTransformX::SetLeft, 10, {10, 2}, {-3, -4}},
      {RectTransformX::SetRight, 20, {10, 2}, {-20, -4}},
      {RectTransformX::SetTop, 30, {10, 2}, {-20, -30}},
      {RectTransformX::SetBottom, 40, {10, 40}, {-20, -30}},
  };
  for (const Case& c : cases) {
    c.set(*rt, c.value);
    EXPECT_EQ(rt->offsetMin(), c.offsetMin);
    EXPECT_EQ(rt->offsetMax(), c.offsetMax);
  }
}

}  // namespace
}  // namespace VantoraTools::Core::Extensions
