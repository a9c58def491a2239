// The camera rig's part used by the crowd: the rotation shake and the closing shot.
#include "game/custom_camera.h"

#include <gtest/gtest.h>

#include "crowd_scene.h"
#include "platform/tween/tween_runner.h"

namespace crowd_test {
namespace {

// Builds small camera rigs by hand and steps the engine in frames of 0.02 s, comparing the
// camera's pose before, during and after a movement. MakeRig makes a root with a tilted camera and
// an end pose as children; SetUp keeps the first rig for the tests, and the last test adds another
// to see which one stays registered.
class CustomCameraTest : public EngineTest {
 protected:
  void SetUp() override { rig = MakeRig("Rig"); }
  CustomCamera* MakeRig(const std::string& pName) {
    platform::SceneObject* root = engine().CreateObject(pName);
    platform::SceneObject* cam = engine().CreateObject("Camera");
    cam->transform().SetParent(&root->transform(), false);
    cam->transform().SetLocalEulerAngles(glm::vec3(20, 0, 0));
    platform::SceneObject* end = engine().CreateObject("EndPos");
    end->transform().SetParent(&root->transform(), false);
    end->transform().SetLocalPosition(glm::vec3(1, 2, 3));
    end->transform().SetLocalEulerAngles(glm::vec3(35, 180, 0));
    // The root stays inactive while the component is added and wired, so CustomCamera first
    // becomes active with mainCam and endPos already set.
    root->SetActive(false);
    CustomCamera* made = root->AddComponent<CustomCamera>();
    made->mainCam = cam->AddComponent<platform::Camera>();
    made->endPos = end;
    root->SetActive(true);
    return made;
  }
  platform::Transform& cam() { return rig->mainCam->transform(); }
  CustomCamera* rig = nullptr;
};

TEST_F(CustomCameraTest, TheShakeTurnsTheCameraAndEndsAtTheBaseRotation) {
  const glm::quat base = cam().rotation();
  EXPECT_EQ(rig->baseRotation(), base);
  rig->Shake(0.25f, glm::vec3(1.0f), 15, false, 0);
  Frames(5);
  EXPECT_LT(glm::dot(cam().rotation(), base), 1.0f - 1e-9f) << "shaking";
  // Five frames are 0.1 s, inside the 0.25 s shake; fifteen are 0.3 s, so the tween must be over
  // by now.
  Frames(10);
  EXPECT_FALSE(engine().tweens().IsTweening(cam()));
  EXPECT_NEAR(glm::dot(cam().rotation(), base), 1.0f, 1e-6f);
}

TEST_F(CustomCameraTest, TheClosingShotReachesTheEndPoseInOneSecond) {
  rig->EndCam();
  Frames(25);
  EXPECT_GT(glm::distance(cam().localPosition(), glm::vec3(1, 2, 3)), 1e-3f);
  // Together with the first 25 this makes 51 frames, or 1.02 s, just past the one-second move.
  Frames(26);
  EXPECT_NEAR(glm::distance(cam().localPosition(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(cam().localRotation(), rig->endPos->transform().localRotation())),
              1.0f, 1e-6f);
}

TEST_F(CustomCameraTest, OneRigAtATime) {
  EXPECT_EQ(CustomCamera::instance(), rig);
  CustomCamera* second = MakeRig("Second");
  EXPECT_TRUE(second->gameObject().destroyRequested());
  Frame();
  EXPECT_EQ(CustomCamera::instance(), rig) << "the second rig's going leaves the first";
  engine().Destroy(&rig->gameObject());
  Frame();
  EXPECT_EQ(CustomCamera::instance(), nullptr);
}

}  // namespace
}  // namespace crowd_test
