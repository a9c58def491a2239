// The camera rig: the rotation shake and the closing shot, the lens changes, following the crowd
// after every per-frame update (centre line, own height, fixed distance; frozen at game over), and
// the return to the first pose on reset, alone and on the main scene.
#include "game/presentation/custom_camera.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/crowd_scene.h"
#include "game/main_scene.h"
#include "platform/presentation/render_settings.h"
#include "platform/tween/tween_runner.h"

namespace crowd_test {
namespace {

// Checks the camera rig at three levels: a bare rig built in code, the rig following a crowd, and
// the rig in the shipped main scene. The root object carries the follow movement, while the shake
// and the closing shot act on the child camera, so the tests look at the two transforms
// separately. Poses taken at the start, or later by UpdateCam, are what a reset returns to.
// Effects are started by a call and then need frames to run, so most checks come after a counted
// number of frames.
class CustomCameraTest : public EngineTest {
 protected:
  void SetUp() override { rig = MakeRig("Rig"); }
  CustomCamera* MakeRig(const std::string& pName) {
    platform::SceneObject* root = engine().CreateObject(pName);
    platform::SceneObject* cam = engine().CreateObject("Camera");
    cam->transform().SetParent(&root->transform(), false);
    cam->transform().SetLocalEulerAngles(glm::vec3(20, 0, 0));
    platform::SceneObject* end = engine().CreateObject("EndPos");
    // With false the local pose is kept under the new parent. Camera and EndPos are both children
    // of the root, so their local poses can be compared directly.
    end->transform().SetParent(&root->transform(), false);
    end->transform().SetLocalPosition(glm::vec3(1, 2, 3));
    end->transform().SetLocalEulerAngles(glm::vec3(35, 180, 0));
    // The root is inactive while the component is added, so mainCam and endPos are set before the
    // rig wakes on SetActive(true).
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
  // The dot product of two equal unit quaternions is 1, and a turn away from the base lowers it.
  EXPECT_LT(glm::dot(cam().rotation(), base), 1.0f - 1e-9f) << "shaking";
  Frames(10);
  EXPECT_FALSE(engine().tweens().IsTweening(cam()));
  EXPECT_NEAR(glm::dot(cam().rotation(), base), 1.0f, 1e-6f);
}

TEST_F(CustomCameraTest, TheClosingShotReachesTheEndPoseInOneSecond) {
  rig->EndCam();
  Frames(25);
  EXPECT_GT(glm::distance(cam().localPosition(), glm::vec3(1, 2, 3)), 1e-3f);
  // Together with the 25 frames above this makes 51, so the one-second shot is over if a frame
  // lasts at least 1/51 second.
  Frames(26);
  EXPECT_NEAR(glm::distance(cam().localPosition(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  // The absolute value is needed because q and -q are the same rotation, with a dot product of -1.
  EXPECT_NEAR(std::abs(glm::dot(cam().localRotation(), rig->endPos->transform().localRotation())),
              1.0f, 1e-6f);
}

TEST_F(CustomCameraTest, OneRigAtATime) {
  EXPECT_EQ(CustomCamera::instance(), rig);
  CustomCamera* second = MakeRig("Second");
  // The surplus rig is already marked when MakeRig returns, but its object goes in the next frame,
  // so the pointer can still be read here.
  EXPECT_TRUE(second->gameObject().destroyRequested());
  Frame();
  EXPECT_EQ(CustomCamera::instance(), rig) << "the second rig's going leaves the first";
  engine().Destroy(&rig->gameObject());
  Frame();
  EXPECT_EQ(CustomCamera::instance(), nullptr);
}

TEST_F(CustomCameraTest, TheFieldOfViewTweensOutBackAndResetsToTheFirstOne) {
  rig->mainCam->fieldOfView = 60.0f;
  rig->ChangeFOV(80.0f, 0.5f);
  Frames(10);
  // 70 is halfway from 60 to 80, so the change is well under way but its half second is not over.
  EXPECT_GT(rig->mainCam->fieldOfView, 70.0f);
  rig->ChangeFOV(40.0f, 0.5f);  // the change still running gives way
  Frames(26);
  EXPECT_NEAR(rig->mainCam->fieldOfView, 40.0f, 1e-4f);
  rig->ResetFOV();
  // The reset climbs from 40, so an overshoot shows as a value above the base.
  Frames(20);
  EXPECT_GT(rig->mainCam->fieldOfView, rig->baseFov()) << "out-back overshoots on its way";
  Frames(20);
  EXPECT_NEAR(rig->mainCam->fieldOfView, rig->baseFov(), 1e-4f);
}

TEST_F(CustomCameraTest, BackgroundAndFogColours) {
  rig->ChangeBackgroundColor(platform::Color(0.1f, 0.2f, 0.3f, 1.0f));
  rig->ChangeFogColor(platform::Color(0.4f, 0.5f, 0.6f, 1.0f));
  EXPECT_EQ(rig->mainCam->backgroundColor, platform::Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(engine().renderSettings().fogColor, platform::Color(0.4f, 0.5f, 0.6f, 1.0f));
}

// The rig in the crowd's scene: it trails the crowd root along z at the offset of its first start.
class CameraFollowTest : public CrowdSceneTest {
 protected:
  void SetUp() override { Load(""); }
  glm::vec3 rigAt() const { return camera->transform().position(); }
  // Takes the frame length itself, so that a test can choose how far the rig moves towards its
  // target in one frame.
  void Step(float pSeconds) { engine().Step(pSeconds); }
};

TEST_F(CameraFollowTest, AtAFifthOfASecondTheRigReachesItsTargetInOneFrame) {
  camera->transform().SetPosition(glm::vec3(1, 8, -10));
  // The rig was moved by hand, so the offset must be taken again; with the crowd root at the
  // origin it equals the rig's position.
  camera->UpdateCam();
  EXPECT_EQ(camera->offset(), glm::vec3(1, 8, -10));
  crowd->transform().SetPosition(glm::vec3(2, 0, 30));
  // The follow factor is 5 times the frame time, here 1, so the rig lands on its target: z = 30 -
  // 10 = 20. The offset's x of 1 and the crowd's x of 2 play no part.
  Step(0.2f);
  EXPECT_EQ(rigAt(), glm::vec3(0, 8, 20)) << "x = 0, own height, root z + offset z";
  crowd->transform().SetPosition(glm::vec3(-3, 0, 40));
  // The target is now 40 - 10 = 30, and half the way from 20 gives 25.
  Step(0.1f);
  EXPECT_NEAR(rigAt().z, 25.0f, 1e-4f) << "k = 0.5 at a tenth of a second";
  EXPECT_EQ(rigAt().x, 0.0f);
}

TEST_F(CameraFollowTest, AtGameOverTheRigStays) {
  Play();
  Frames(10);
  game->Gameover();
  const glm::vec3 at = rigAt();
  // A rig still following would set off after this jump at once, so an unchanged position proves
  // that following has stopped.
  crowd->transform().SetPosition(glm::vec3(0, 0, 50));
  Frames(10);
  EXPECT_EQ(rigAt(), at);
}

TEST_F(CameraFollowTest, ResetCompletesAShakeAndAClosingShotAndRestoresTheFirstPose) {
  const glm::vec3 basePos = camera->basePosition();
  platform::Transform& cam = camera->mainCam->transform();
  Play();
  Frames(30);
  camera->EndCam();
  camera->Shake(0.25f, glm::vec3(1.0f), 15, false, 0);
  Frames(5);
  ASSERT_TRUE(engine().tweens().IsTweening(cam));
  game->Reset();
  FramesUntil([&] { return game->state == GameState::Title; });
  EXPECT_FALSE(engine().tweens().IsTweening(cam)) << "completed and killed";
  // Completing the closing shot puts the camera at its end pose, so the reset has to write the
  // first pose after completing the tweens, not before.
  EXPECT_EQ(cam.localPosition(), glm::vec3(0.0f));
  EXPECT_NEAR(std::abs(glm::dot(cam.rotation(), camera->baseRotation())), 1.0f, 1e-6f);
  // The crowd is back at the origin, so following keeps the rig at its first pose.
  Frames(5);
  EXPECT_NEAR(glm::distance(rigAt(), basePos), 0.0f, 1e-4f);
}

TEST_F(CameraFollowTest, UpdateCamTakesTheCurrentPoseAsTheOneResetReturnsTo) {
  camera->transform().SetPosition(glm::vec3(0, 12, -14));
  camera->mainCam->transform().SetEulerAngles(glm::vec3(40, 0, 0));
  camera->UpdateCam();
  const glm::quat turned = camera->mainCam->transform().rotation();
  Play();
  Frames(20);
  // Turns the camera away from the stored pose, so that the check below passes only if the reset
  // really restores it.
  camera->mainCam->transform().SetEulerAngles(glm::vec3(10, 30, 0));
  game->Reset();
  FramesUntil([&] { return game->state == GameState::Title; });
  EXPECT_EQ(camera->basePosition(), glm::vec3(0, 12, -14));
  EXPECT_NEAR(std::abs(glm::dot(camera->mainCam->transform().rotation(), turned)), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace crowd_test

namespace game_test {
namespace {

// On the main scene, through the frame loop.
class MainCameraTest : public MainSceneTest {
 protected:
  void SetUp() override { LoadMain(); }
};

TEST_F(MainCameraTest, TheCameraStaysOnTheCentreLineWhileTheCrowdSteers) {
  const glm::vec3 start = rig().transform().position();
  const float offsetZ = start.z - crowd().transform().position().z;
  StartPlay();
  // A fresh press in the middle gives the drag a known starting point; the finger then moves a
  // hundredth of the screen width per frame, up to 0.9.
  Down(0.5f);
  Step();
  float widest = 0.0f;
  for (int i = 1; i <= 40; ++i) {
    Move(0.5f + 0.01f * static_cast<float>(i));
    Step();
    widest = std::max(widest, crowd().transform().position().x);
    EXPECT_EQ(rig().transform().position().x, 0.0f);
    EXPECT_EQ(rig().transform().position().y, start.y);
  }
  EXPECT_GT(widest, 3.0f) << "the crowd steered well to the side";
  // Trailing the crowd along z at (about) the distance of the first pose.
  Step(60);
  const float gap = rig().transform().position().z - crowd().transform().position().z;
  EXPECT_LT(gap, offsetZ + 1e-3f);
  // At a follow rate of 5 per second the lag settles near speed / 5; at speed 10 that is about 2,
  // inside the bound of 2.5.
  EXPECT_GT(gap, offsetZ - crowd().verticalSpeed / 4.0f) << "lags by about speed / 5";
}

TEST_F(MainCameraTest, TheClosingShotSwingsToEndPosAndResetReturns) {
  const glm::vec3 rigStart = rig().transform().position();
  const glm::quat camStart = rig().mainCam->transform().rotation();
  StartPlay();
  Step(30);
  WinLevel();
  // The shot takes one second, 60 frames here, and the rest is margin.
  Step(70);
  platform::Transform& cam = rig().mainCam->transform();
  EXPECT_NEAR(glm::distance(cam.localPosition(), rig().endPos->transform().localPosition()), 0.0f,
              1e-4f);
  // The button appears some time after the win, and a tap before that would not reach it.
  StepUntil([&] { return Shown("Canvas/LevelCompleteScreen/ContinueButton"); });
  Tap(0.5f, 0.3f);
  StepUntil([&] { return game().state == GameState::Title; });
  EXPECT_EQ(cam.localPosition(), glm::vec3(0.0f));
  EXPECT_NEAR(std::abs(glm::dot(cam.rotation(), camStart)), 1.0f, 1e-6f);
  // The rig gets back to its start because the crowd it follows is also back at its own.
  EXPECT_NEAR(glm::distance(rig().transform().position(), rigStart), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game_test
