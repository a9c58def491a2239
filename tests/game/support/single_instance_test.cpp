// The game's single-instance access, the same for each of its managers: the first one created is
// registered, a second one destroys its own object and leaves the first registered, and the
// access reads as empty once the registered one is gone.
#include "game/support/single_instance.h"

#include <gtest/gtest.h>

#include "game/crowd_scene.h"
#include "game/flow/input_manager.h"

namespace crowd_test {
namespace {

template <class T>
class SingleInstanceTest : public EngineTest {};

using Managers =
    ::testing::Types<GameManager, InputManager, PlayerController, UIManager, CustomCamera>;
TYPED_TEST_SUITE(SingleInstanceTest, Managers);

TYPED_TEST(SingleInstanceTest, TheFirstStaysRegisteredASecondDestroysItself) {
  platform::Engine& engine = this->engine();
  platform::SceneObject* firstObject = engine.CreateObject("First");
  TypeParam* first = firstObject->AddComponent<TypeParam>();
  EXPECT_EQ(TypeParam::instance(), first);

  platform::SceneObject* secondObject = engine.CreateObject("Second");
  TypeParam* second = secondObject->AddComponent<TypeParam>();
  EXPECT_TRUE(secondObject->destroyRequested());
  EXPECT_FALSE(firstObject->destroyRequested());
  EXPECT_EQ(TypeParam::instance(), first);
  EXPECT_NE(second, first);

  this->Frame();  // the second one goes at the end of the frame
  EXPECT_EQ(TypeParam::instance(), first) << "the second one's going leaves the first";

  engine.Destroy(firstObject);
  this->Frame();
  EXPECT_EQ(TypeParam::instance(), nullptr);

  // With the first gone, a new one registers.
  TypeParam* third = engine.CreateObject("Third")->AddComponent<TypeParam>();
  EXPECT_EQ(TypeParam::instance(), third);
}

}  // namespace
}  // namespace crowd_test
