// Hierarchy listings: indented names in root and child order, hidden subtrees left out.
#include "platform/scene/hierarchy.h"

#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

// Builds three root objects, two of them with children, lists the scene through HierarchyListing,
// then sets the hide flag on one object after another and lists again, so the later expectations
// build on flags set before.
TEST(HierarchyTest, ListsVisibleObjectsAndSkipsHiddenSubtrees) {
  Log::SetEcho(false);
  {
    Engine engine;
    SceneObject* level = engine.CreateObject("Level");
    SceneObject* gate = engine.CreateObject("Gate");
    gate->transform().SetParent(&level->transform(), false);
    SceneObject* label = engine.CreateObject("Label");
    label->transform().SetParent(&gate->transform(), false);
    label->SetActive(false);  // inactive objects are still listed
    SceneObject* host = engine.CreateObject("Host");
    SceneObject* inner = engine.CreateObject("Inner");
    inner->transform().SetParent(&host->transform(), false);
    engine.CreateObject("Camera");
    // The objects were created without naming a scene, and the listings below expect them all in
    // the one that level belongs to.
    Scene* scene = level->scene();
    ASSERT_NE(scene, nullptr);

    EXPECT_EQ(HierarchyListing(*scene), (std::vector<std::string>{"Level", "  Gate", "    Label",
                                                                  "Host", "  Inner", "Camera"}));
    host->hideFlags = static_cast<uint32_t>(HideFlags::HideInHierarchy);
    EXPECT_TRUE(IsHiddenInHierarchy(*host));
    EXPECT_FALSE(IsHiddenInHierarchy(*inner)) << "the flag is the object's own";
    EXPECT_EQ(HierarchyListing(*scene),
              (std::vector<std::string>{"Level", "  Gate", "    Label", "Camera"}));
    // Host stays hidden from the step before, so both flags now act together: Gate takes its child
    // Label with it, while its parent Level remains.
    gate->hideFlags = static_cast<uint32_t>(HideFlags::HideInHierarchy);
    EXPECT_EQ(HierarchyListing(*scene), (std::vector<std::string>{"Level", "Camera"}));
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
