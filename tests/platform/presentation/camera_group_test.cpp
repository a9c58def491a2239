// Virtual cameras made of others: children are never shown on their own; a mixing camera's mean,
// a blend list's sequence, a clear shot's pick and a state-driven camera's pick.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/camera_brain.h"
#include "platform/presentation/virtual_camera.h"
#include "platform/presentation/virtual_camera_groups.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// An eighth of a second is exact in binary, so sums of frames carry no rounding: 4 frames are
// exactly 0.5 s and land right on the hold and blend boundaries tested below.
constexpr float kFrame = 0.125f;

// Drives virtual cameras through a real engine: the tests build a group, step the engine, and read
// the pose that the CameraBrain has put on the main camera. `camera` and `brain` belong to the
// object made in the constructor, so they are plain pointers that are good while `engine` lives.
class CameraGroupTest : public ::testing::Test {
 protected:
  CameraGroupTest() {
    Log::SetEcho(false);
    SceneObject* o = engine.CreateObject("Main Camera");
    camera = o->AddComponent<Camera>();
    brain = o->AddComponent<CameraBrain>();
    // With a Cut the brain itself adds no blend time, so a position between two children can come
    // from the group alone.
    brain->defaultBlend.style = CameraBlendStyle::Cut;
  }
  ~CameraGroupTest() override { Log::SetEcho(true); }

  // The object is left inactive so that children, weights and instructions can be set before the
  // group starts. The caller has to activate it before stepping.
  template <class T>
  T* AddGroup(const char* name) {
    SceneObject* o = engine.CreateObject(name);
    o->SetActive(false);
    T* group = o->AddComponent<T>();
    return group;
  }
  // A plain camera on a child of `group` at `position`, priority `priority`.
  VirtualCamera* AddChild(VirtualCameraBase& group, glm::vec3 position, int priority = 10,
                          float fov = 60) {
    SceneObject* o = engine.CreateObject("Child");
    o->transform().SetParent(&group.transform(), false);
    o->transform().SetPosition(position);
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->fieldOfView = fov;
    return v;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  glm::vec3 At() const { return camera->transform().position(); }

  Engine engine;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraGroupTest, ChildrenAreNotShownOnTheirOwnAndAMixingCameraShowsTheirMean) {
  auto* mix = AddGroup<MixingCamera>("Mix");
  mix->priority = 1;
  // Both children have priority 50 against the group's 1, so a brain that took children as
  // candidates would pick one of them instead of the group.
  AddChild(*mix, {0, 0, 0}, 50, 40);
  VirtualCamera* b = AddChild(*mix, {8, 0, 0}, 50, 80);
  // Weights go by child order and are divided by their sum: x = (1*0 + 3*8) / 4 = 6 and field of
  // view = (1*40 + 3*80) / 4 = 70.
  mix->weights = {1, 3};
  mix->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), mix) << "its children's priority does not count";
  EXPECT_NEAR(At().x, 6, 1e-5f);
  EXPECT_NEAR(camera->fieldOfView, 70, 1e-4f);
  EXPECT_EQ(b->ParentCamera(), mix);
  mix->weights = {1, 0};
  Step();
  EXPECT_NEAR(At().x, 0, 1e-5f);
  // The weights now sum to 0, and dividing by that would give NaN.
  mix->weights = {0, 0};
  Step();
  EXPECT_FALSE(std::isnan(At().x)) << "no weight: its own pose";
}

TEST_F(CameraGroupTest, ABlendListPlaysItsChildrenInTurn) {
  auto* list = AddGroup<BlendListCamera>("List");
  AddChild(*list, {0, 0, 0});
  AddChild(*list, {8, 0, 0});
  // An instruction is a child index, a hold time and the blend into it. One round is 0.5 s of the
  // first child, 1 s of blending and 1 s of the second, 2.5 s together.
  list->instructions = {{0, 0.5f, {}}, {1, 1.0f, {CameraBlendStyle::Linear, 1.0f, {}}}};
  list->gameObject().SetActive(true);
  Step(4);  // 0.5 s: the first held
  EXPECT_NEAR(At().x, 0, 1e-5f);
  Step(4);  // half way into the second
  EXPECT_NEAR(At().x, 4, 1e-4f);
  // This makes 28 frames or 3.5 s, past the end of the 2.5 s list, which does not loop yet.
  Step(20);
  EXPECT_NEAR(At().x, 8, 1e-5f) << "the last one stays";

  list->loop = true;  // 2.5 s a round: 4.5 s is the second held in the second round
  Step(8);
  // The elapsed time runs on across rounds and is not wrapped: 3.5 s + 1 s = 4.5 s. Within the
  // round that is 2.0 s, after the blend ended at 1.5 s.
  EXPECT_NEAR(list->elapsed(), 4.5f, 1e-4f);
  EXPECT_NEAR(At().x, 8, 1e-4f);
  Step(4);  // 5 s: the start of the third round
  EXPECT_NEAR(At().x, 0, 1e-4f);
}

TEST_F(CameraGroupTest, AClearShotPicksByPriorityThenByAimAndBlends) {
  SceneObject* target = engine.CreateObject("Target");
  target->transform().SetPosition({0, 0, 10});
  auto* shot = AddGroup<ClearShotCamera>("Shot");
  shot->lookAt = target;
  shot->defaultBlend = {CameraBlendStyle::Linear, 1.0f, {}};
  // Both children have priority 5, so aim decides. This one comes first and is turned to face -z,
  // with the target behind it; a pick by child order would show x = 0.
  VirtualCamera* away = AddChild(*shot, {0, 0, 0}, 5);
  away->transform().SetEulerAngles({0, 180, 0});
  AddChild(*shot, {4, 0, 0}, 5);  // faces +z, toward the target
  shot->gameObject().SetActive(true);
  Step();
  EXPECT_NEAR(At().x, 4, 1e-5f) << "the one that looks at the target";
  // Priority is compared before aim, so this child wins although it still faces away.
  away->priority = 9;
  // The frame that makes the new pick shows the blend at its start, so five frames give four of
  // progress: 0.5 s of 1 s, from x = 4 half way to 0.
  Step(5);
  EXPECT_EQ(shot->LiveChild(), away);
  EXPECT_NEAR(At().x, 2, 1e-4f) << "half way through its blend";
  Step(4);
  EXPECT_NEAR(At().x, 0, 1e-5f);
}

TEST_F(CameraGroupTest, AStateDrivenCameraFollowsAnAnimatorParameter) {
  SceneObject* actor = engine.CreateObject("Actor");
  auto* animator = actor->AddComponent<Animator>();
  animator->parameters = {{"Mode", AnimatorParameterType::Int, 0, 0}};
  animator->Rebind();
  auto* driven = AddGroup<StateDrivenCamera>("Driven");
  driven->animatedTarget = animator;
  driven->parameter = "Mode";
  driven->defaultBlend.style = CameraBlendStyle::Cut;
  // Value 0 picks child 1 and value 1 picks child 0. Taking the value itself as the child index
  // would show x = 0 at the start instead of 5.
  driven->instructions = {{0, 1}, {1, 0}, {2, 2}};
  AddChild(*driven, {0, 0, 0});
  AddChild(*driven, {5, 0, 0});
  AddChild(*driven, {9, 0, 0});
  driven->gameObject().SetActive(true);
  // Capturing starts before the first step, so the value without an instruction must pass without
  // a warning too.
  LogCapture log;
  Step();
  EXPECT_NEAR(At().x, 5, 1e-5f);
  animator->SetInteger("Mode", 2);
  Step();
  EXPECT_NEAR(At().x, 9, 1e-5f);
  animator->SetInteger("Mode", 7);  // no instruction: the first child
  Step();
  EXPECT_NEAR(At().x, 0, 1e-5f);
  EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(CameraGroupTest, GroupsAreAuthoredAsContent) {
  AssetDatabase db(std::filesystem::path(THRONG_SOURCE_DIR) /
                   "tests/platform/presentation/fixtures");
  auto tmpl = Template::FromJson(ParseJson(R"({
    "name": "Tour",
    "components": [{"type": "platform.BlendListCamera", "fields": {"loop": true, "instructions": [
      {"camera": 0, "hold": 0.5},
      {"camera": 1, "hold": 1, "blend": {"style": "Linear", "time": 1}}]}}],
    "children": [
      {"name": "A", "components": [{"type": "platform.VirtualCamera"}]},
      {"name": "B", "position": [8, 0, 0], "components": [{"type": "platform.VirtualCamera"}]}
    ]})",
                                           "tour.json"),
                                 "tour.json", db);
  // No engine is passed, yet the tour lands in the fixture's engine, where the brain picks it up
  // on the next step.
  SceneObject* tour = Instantiate(*tmpl);
  ASSERT_NE(tour, nullptr);
  auto* list = tour->GetComponent<BlendListCamera>();
  ASSERT_EQ(list->instructions.size(), 2u);
  EXPECT_TRUE(list->loop);
  EXPECT_EQ(list->instructions[1].blend.style, CameraBlendStyle::Linear);
  EXPECT_EQ(list->ChildCameras().size(), 2u);
  // Child A has no position and stays at x = 0. After its 0.5 s hold, half of the 1 s blend toward
  // x = 8 gives 4.
  Step(8);  // 1 s: half way into B
  EXPECT_NEAR(At().x, 4, 1e-4f);
}

}  // namespace
}  // namespace platform
