// The shipped example scene: its managed cameras, and each of the panel's buttons pressed as a
// player would, through the authored wiring.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/startup.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/camera_brain.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "support/scratch_folder.h"
#include "toolkit/camera_manager/camera_manager.h"
#include "toolkit/camera_manager/example/camera_manager_example_ui.h"

namespace camera_manager_test {
namespace {

namespace CM = VantoraTools::CameraManager;

class ExampleSceneTest : public ::testing::Test {
 protected:
  // The engine is built in the body, after the log capture exists, so the tests' error counts
  // cover startup and scene loading too. The order is fixed: scenes are registered before one is
  // loaded by name, and a frame runs before the manager is fetched. EXPECT is used because ASSERT
  // cannot return from a constructor, so a failed load is recorded and the body goes on.
  ExampleSceneTest() : dataDir(test_support::ScratchFolder("camera")) {
    engine = std::make_unique<platform::Engine>(
        platform::EngineConfig{dataDir, std::filesystem::path(THRONG_SOURCE_DIR) / "assets"});
    platform::RegisterContentScenes(*engine);
    platform::RunStartupSteps(*engine);
    EXPECT_TRUE(engine->scenes().LoadScene("CameraManagerExample"));
    Step();
    manager = CM::CameraManager::Instance();
  }
  // The shake list is static and not owned by this fixture, so it is emptied here, before the
  // engine goes. The folder is removed last because the engine was given it as its data folder.
  ~ExampleSceneTest() override {
    CM::CameraManager::shakes().clear();
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  // Frames are 1/60 s, so 60 of them make one second and 150 make 2.5 seconds.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
  }
  // Looks the button up below the object named Canvas and presses its component, so the scene's
  // own wiring decides what happens. A failed ASSERT leaves this helper but not the calling test.
  void Press(const std::string& button) {
    platform::SceneObject* canvas = nullptr;
    engine->ForEachObject(false, [&](platform::SceneObject& o) {
      if (o.name() == "Canvas") canvas = &o;
    });
    ASSERT_NE(canvas, nullptr);
    platform::Transform* found = canvas->transform().Find(button);
    ASSERT_NE(found, nullptr) << button;
    found->gameObject().GetComponent<platform::Button>()->Press();
  }

  platform::LogCapture log;
  std::filesystem::path dataDir;
  std::unique_ptr<platform::Engine> engine;
  CM::CameraManager* manager = nullptr;
};

TEST_F(ExampleSceneTest, OpensOnTheFrontCameraWithFourManagedCameras) {
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
  // Asserted rather than expected, since the lookup at index 1 below relies on it.
  ASSERT_EQ(manager->ManagedCamera().size(), 4u);
  EXPECT_EQ(manager->GetManagedCamera(1)->gameObject().name(), "Side");
  ASSERT_NE(manager->GetManagedCamera(std::string("Sphere")), nullptr);
  EXPECT_EQ(manager->CurrentManagedCamera()->gameObject().name(), "Front");
  EXPECT_EQ(manager->Camera(), platform::Camera::main());
  EXPECT_EQ(manager->Camera()->transform().position(),
            manager->CurrentManagedCamera()->transform().position());
}

TEST_F(ExampleSceneTest, EachButtonDoesWhatItSays) {
  Press("TopButton");  // the Top camera's own transition: 2.5 s on a custom curve
  EXPECT_EQ(manager->CurrentManagedCamera()->gameObject().name(), "Top");
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 2.5f);
  EXPECT_EQ(manager->CurrentTransition()->Style(), platform::CameraBlendStyle::Custom);
  ASSERT_NE(manager->CurrentTransition()->Curve(), nullptr);
  // One second into a 2.5 s transition, so a blend is still running for the skip button to
  // shorten.
  Step(60);
  ASSERT_TRUE(manager->Brain()->IsBlending());

  Press("SkipButton");
  EXPECT_FLOAT_EQ(manager->Brain()->ActiveBlend()->duration, 0.1f);
  // Eight frames are about 0.133 s, which outlasts the 0.1 s blend.
  Step(8);
  EXPECT_FALSE(manager->Brain()->IsBlending()) << "skipped";
  EXPECT_EQ(manager->Camera()->transform().position(),
            manager->CurrentManagedCamera()->transform().position());

  Press("IndexButton");  // the camera at index 1 with the panel's override
  EXPECT_EQ(manager->CurrentManagedCamera()->gameObject().name(), "Side");
  EXPECT_FLOAT_EQ(manager->CurrentTransition()->Duration(), 2.0f);
  EXPECT_EQ(manager->CurrentTransition()->Style(), platform::CameraBlendStyle::HardOut);
  // 2.5 s outlasts the 2 s override, so the view has come to rest before its position is read as
  // the next start.
  Step(150);

  // Read before the press, because the expected duration is the distance from here divided by the
  // speed: 10 units at speed 5 would take 2 s.
  const glm::vec3 from = manager->transform().position();
  Press("SphereButton");  // by speed 5 from where the view is
  CM::ManagedCamera* sphere = manager->GetManagedCamera(std::string("Sphere"));
  EXPECT_EQ(manager->CurrentManagedCamera(), sphere);
  EXPECT_NEAR(manager->CurrentTransition()->Duration(),
              glm::distance(from, sphere->transform().position()) / 5, 1e-4f);
  // Holds only if the cameras are more than 5 units apart, so a zero distance cannot satisfy the
  // check above unnoticed.
  EXPECT_GT(manager->CurrentTransition()->Duration(), 1.0f);

  Press("ShakeButton");
  ASSERT_EQ(CM::CameraManager::shakes().size(), 1u);
  // The shake reaches the camera's view when a frame runs, not at the press.
  Step();
  EXPECT_TRUE(manager->Camera()->hasViewOverride());
  Step(150);  // the shake lasts 2 s
  EXPECT_TRUE(CM::CameraManager::shakes().empty());
  EXPECT_FALSE(manager->Camera()->hasViewOverride());
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

}  // namespace
}  // namespace camera_manager_test
