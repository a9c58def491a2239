// Virtual cameras and the camera brain: which live camera is shown, blends of each style at their
// start, middle and end, blends that are cut, interrupted or left by their camera, the kinds of
// virtual camera, and the rendering camera's view following the brain.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/camera_brain.h"
#include "platform/presentation/virtual_camera.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so blend times add up exactly

// Puts the rendering camera and the brain on one object, whose transform the brain moves. Each
// test adds virtual cameras, steps the engine and reads the result from the rendering camera. The
// two pointers refer to components of the engine's objects and are good for as long as the engine
// member lives.
class CameraBrainTest : public ::testing::Test {
 protected:
  CameraBrainTest() {
    // Turning the echo off does not keep LogCapture from seeing messages; the curve test below
    // relies on that. The destructor turns it on again for the tests that follow.
    Log::SetEcho(false);
    SceneObject* o = engine.CreateObject("Main Camera");
    camera = o->AddComponent<Camera>();
    brain = o->AddComponent<CameraBrain>();
  }
  ~CameraBrainTest() override { Log::SetEcho(true); }

  // A plain virtual camera at `position`, looking along +z, live unless `live` is false.
  VirtualCamera* AddCamera(const std::string& name, glm::vec3 position, float fov, int priority,
                           bool live = true) {
    SceneObject* o = engine.CreateObject(name);
    o->transform().SetPosition(position);
    if (!live) o->SetActive(false);
    auto* v = o->AddComponent<VirtualCamera>();
    v->fieldOfView = fov;
    v->priority = priority;
    return v;
  }
  // The first frame after a switch only starts the blend, at weight 0. After n frames a blend of
  // one second has therefore run (n - 1) / 8 of its time: Step(5) is half way, and Step(9) is the
  // end.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Where the rendering camera stands, which is the blended pose; the virtual cameras keep their
  // own transforms.
  glm::vec3 CameraPosition() const { return camera->transform().position(); }

  Engine engine;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, ShowsTheLiveCameraOfHighestPriorityAndTheLatestOfEqualOnes) {
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(CameraPosition(), glm::vec3(0)) << "no live virtual camera: the camera stays";

  // With cuts, a single step is enough to see each change, and no pose depends on a blend still
  // running.
  brain->defaultBlend.style = CameraBlendStyle::Cut;
  VirtualCamera* low = AddCamera("Low", {1, 0, 0}, 50, 5);
  VirtualCamera* high = AddCamera("High", {2, 0, 0}, 50, 10);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), high);
  EXPECT_EQ(CameraPosition(), glm::vec3(2, 0, 0));

  VirtualCamera* tie = AddCamera("Tie", {3, 0, 0}, 50, 10);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), tie) << "of equal priorities the latest live one";
  // Two different ways for a camera to stop being live: its component is disabled, or its whole
  // object is made inactive. Both must hand over to the remaining camera of lower priority.
  tie->SetEnabled(false);
  high->gameObject().SetActive(false);
  Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), low);
  EXPECT_EQ(CameraPosition(), glm::vec3(1, 0, 0));
  engine.Destroy(&low->gameObject());
  Step(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_EQ(CameraPosition(), glm::vec3(1, 0, 0)) << "the last pose stays";
}

struct StyleCase {
  CameraBlendStyle style;
  float quarter, half;  // weight of the camera entered at 1/4 and 1/2 of the blend
};

class BlendStyleTest : public CameraBrainTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(BlendStyleTest, PoseAtStartMiddleAndEnd) {
  const StyleCase c = GetParam();
  // Starting with one camera already shown gives the later blend a known beginning: x = 0, 40
  // degrees of view and no rotation.
  AddCamera("A", {0, 0, 0}, 40, 10);
  Step();
  EXPECT_EQ(CameraPosition(), glm::vec3(0)) << "the first camera is cut to";
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

  brain->defaultBlend.style = c.style;
  brain->defaultBlend.time = 1.0f;
  VirtualCamera* b = AddCamera("B", {8, 0, 0}, 80, 20);
  b->transform().SetEulerAngles({0, 90, 0});
  Step();  // the change is seen: the blend starts at the camera left
  ASSERT_NE(brain->ActiveBlend(), nullptr);
  EXPECT_EQ(brain->ActiveBlend()->to.get(), b);
  EXPECT_FLOAT_EQ(brain->ActiveBlend()->duration, 1.0f);
  EXPECT_EQ(CameraPosition(), glm::vec3(0));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);

  Step(2);  // 0.25 s
  // The way from A to B is 8 long, so x is 8 times the weight. EaseInOut gives 8 * 0.15625 = 1.25
  // here, where Linear gives 2.
  EXPECT_NEAR(CameraPosition().x, 8 * c.quarter, 1e-4f);
  Step(2);  // 0.5 s
  EXPECT_NEAR(CameraPosition().x, 8 * c.half, 1e-4f);
  EXPECT_NEAR(camera->fieldOfView, 40 + 40 * c.half, 1e-3f);
  // A has no rotation, so the angle of the camera's own quaternion is the turn made so far.
  // HardIn, with weight 0.125 at half time, gives 11.25 degrees and a view of 45.
  EXPECT_NEAR(glm::degrees(glm::angle(camera->transform().rotation())), 90 * c.half, 0.05f);
  EXPECT_TRUE(brain->IsBlending());

  // Eight frames of 0.125 s add up to exactly 1, so the blend ends on this very frame. With a step
  // that is not exact in binary the end could slip to the next one.
  Step(4);  // 1 s: the end
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(CameraPosition().x, 8, 1e-5f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 80);
  EXPECT_NEAR(glm::degrees(glm::angle(camera->transform().rotation())), 90, 0.05f);
}

// The expected weights agree with these curves over t: 3t^2 - 2t^3 for EaseInOut, 2t^2 - t^3 for
// EaseIn, t + t^2 - t^3 for EaseOut, t^3 for HardIn and 1 - (1 - t)^3 for HardOut. EaseIn at 1/4
// is 0.125 - 0.015625 = 0.109375.
INSTANTIATE_TEST_SUITE_P(Styles, BlendStyleTest,
                         ::testing::Values(StyleCase{CameraBlendStyle::Linear, 0.25f, 0.5f},
                                           StyleCase{CameraBlendStyle::EaseInOut, 0.15625f, 0.5f},
                                           StyleCase{CameraBlendStyle::EaseIn, 0.109375f, 0.375f},
                                           StyleCase{CameraBlendStyle::EaseOut, 0.296875f, 0.625f},
                                           StyleCase{CameraBlendStyle::HardIn, 0.015625f, 0.125f},
                                           StyleCase{CameraBlendStyle::HardOut, 0.578125f, 0.875f}),
                         [](const auto& info) {
                           // The style's name becomes part of the test's name, so it must be
                           // unique and made of letters, digits or underscores.
                           return std::string(CameraBlendStyleName(info.param.style));
                         });

TEST_F(CameraBrainTest, CutsAndBlendsWithoutPositiveTimeChangeAtOnce) {
  struct Case {
    CameraBlendStyle style;
    float time;
  };
  // The first case has a good time but a style that ignores it; the others have a blending style
  // and no usable time. NaN compares false with everything, so a check written as time <= 0 would
  // let it through.
  const Case cases[] = {{CameraBlendStyle::Cut, 2.0f},
                        {CameraBlendStyle::EaseInOut, 0.0f},
                        {CameraBlendStyle::Linear, -1.0f},
                        {CameraBlendStyle::Linear, std::nanf("")}};
  AddCamera("Start", {0, 0, 0}, 60, 1);
  Step();
  float x = 0;
  int priority = 2;
  for (const Case& c : cases) {
    brain->defaultBlend.style = c.style;
    brain->defaultBlend.time = c.time;
    x += 5;
    // Each camera outranks all those before it and stands 5 further along x, so the position alone
    // tells whether the newest one was taken up.
    AddCamera("Next", {x, 0, 0}, 60, priority++);
    Step();
    EXPECT_FALSE(brain->IsBlending()) << CameraBlendStyleName(c.style) << " " << c.time;
    EXPECT_EQ(CameraPosition(), glm::vec3(x, 0, 0)) << CameraBlendStyleName(c.style);
    // A NaN time that reached the weight would also spoil the field of view, and no later frame
    // could blend it back to a number.
    EXPECT_FALSE(std::isnan(camera->fieldOfView));
  }
}

TEST_F(CameraBrainTest, CustomCurveShapesTheBlendAndAMissingOneIsLinearWithAWarning) {
  AddCamera("A", {0, 0, 0}, 60, 1);
  Step();
  brain->defaultBlend.style = CameraBlendStyle::Custom;
  brain->defaultBlend.time = 1.0f;
  // Holds at 0 until half way, then a line to 1.
  brain->defaultBlend.customCurve = AnimationCurve({{0, 0, 0, 0}, {0.5f, 0, 0, 2}, {1, 1, 2, 0}});
  AddCamera("B", {8, 0, 0}, 60, 2);
  Step(3);  // 0.25 s
  EXPECT_NEAR(CameraPosition().x, 0, 1e-5f);
  Step(4);  // 0.75 s
  EXPECT_NEAR(CameraPosition().x, 4, 1e-4f);

  // The capture has to exist before the steps that bring the warning, and B's blend is still
  // running at this point, three quarters done.
  LogCapture log;
  brain->defaultBlend.customCurve = AnimationCurve();
  AddCamera("C", {8, 8, 0}, 60, 3);
  Step(3);  // 0.25 s from (4, 0), where the last blend stood
  EXPECT_TRUE(log.Contains(LogType::Warning, "has no curve; it blends linearly"));
  // C lies 8 above the starting pose, so a quarter of a linear blend gives y = 2.
  EXPECT_NEAR(CameraPosition().y, 2, 1e-4f);
}

TEST_F(CameraBrainTest, ASwitchDuringABlendStartsFromThePoseShown) {
  AddCamera("A", {0, 0, 0}, 60, 1);
  Step();
  brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f, {}};
  AddCamera("B", {8, 0, 0}, 60, 2);
  Step(5);  // half way: x = 4
  ASSERT_NEAR(CameraPosition().x, 4, 1e-5f);
  // C shares x = 4 with the pose shown at the switch. From here on only y should change, so any
  // movement in x would reveal a start from A or B.
  AddCamera("C", {4, 8, 0}, 60, 3);
  Step();
  EXPECT_NEAR(CameraPosition().x, 4, 1e-5f) << "no jump";
  EXPECT_NEAR(CameraPosition().y, 0, 1e-5f);
  EXPECT_EQ(brain->ActiveBlend()->from.get(), nullptr) << "the start is the pose, not a camera";
  // Four more frames bring the new blend to half of its second: y goes from 0 to 4 on the way to
  // 8.
  Step(4);
  EXPECT_NEAR(CameraPosition().y, 4, 1e-4f);
}

TEST_F(CameraBrainTest, ACameraLeftKeepsMovingWhileLiveAndHoldsItsLastPoseOnceGone) {
  VirtualCamera* a = AddCamera("A", {0, 0, 0}, 60, 1);
  Step();
  brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f, {}};
  AddCamera("B", {8, 0, 0}, 60, 2);
  Step(2);  // 0.125 s
  // Moves the camera being left while the blend runs, to show that its pose is read anew each
  // frame and not stored at the start.
  a->transform().SetPosition({0, 8, 0});
  Step();  // 0.25 s: from (0, 8) to (8, 0)
  // At a weight of 0.25 the pose is 0.75 * (0, 8) + 0.25 * (8, 0) = (2, 6).
  EXPECT_NEAR(CameraPosition().x, 2, 1e-4f);
  EXPECT_NEAR(CameraPosition().y, 6, 1e-4f);
  a->gameObject().SetActive(false);
  a->transform().SetPosition({0, -80, 0});  // not read any more
  // Half of the held pose (0, 8) and half of (8, 0) make (4, 4). Had the new position been read, y
  // would be -40.
  Step(2);                                  // 0.5 s
  EXPECT_NEAR(CameraPosition().x, 4, 1e-4f);
  EXPECT_NEAR(CameraPosition().y, 4, 1e-4f);
}

TEST_F(CameraBrainTest, TheRunningBlendCanBeStretched) {
  AddCamera("A", {0, 0, 0}, 60, 1);
  Step();
  brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f, {}};
  AddCamera("B", {8, 0, 0}, 60, 2);
  Step(3);  // 0.25 s
  // The pointer leads to the running blend itself, so what is written through it takes effect from
  // the next step.
  CameraBlend* blend = brain->ActiveBlend();
  ASSERT_NE(blend, nullptr);
  // Time and duration change together so that the share done stays the same: 0.25 of 1 s equals 1
  // of 4 s, and the pose does not jump. After another second it is 2 of 4, so x = 4.
  blend->timeInBlend = 1.0f;  // a quarter of 4 s
  blend->duration = 4.0f;
  Step(8);  // one more second: half of 4 s
  EXPECT_NEAR(CameraPosition().x, 4, 1e-4f);
}

TEST_F(CameraBrainTest, FollowLookAtAndFreeLookCameras) {
  SceneObject* target = engine.CreateObject("Target");
  target->transform().SetPosition({10, 0, 10});
  brain->defaultBlend.style = CameraBlendStyle::Cut;

  VirtualCamera* follow = AddCamera("Follow", {0, 0, 0}, 60, 1);
  follow->follow = target;
  follow->followOffset = {0, 2, -6};
  Step();
  // The target at (10, 0, 10) plus the offset (0, 2, -6). The target is never turned in this test,
  // so it does not show whether the offset would turn with it.
  EXPECT_EQ(CameraPosition(), glm::vec3(10, 2, 4));
  target->transform().SetPosition({12, 0, 10});
  Step();
  EXPECT_EQ(CameraPosition(), glm::vec3(12, 2, 4)) << "keeps its offset";
  EXPECT_EQ(follow->transform().position(), glm::vec3(12, 2, 4)) << "its object moves too";

  follow->followDamping = 1.0f;
  target->transform().SetPosition({22, 0, 10});
  Step();
  EXPECT_GT(CameraPosition().x, 12);
  EXPECT_LT(CameraPosition().x, 22) << "damped: on its way";
  Step(8);
  // Nine damped frames, or 1.125 s, must cover at least 9.8 of the 10 units. Other damping
  // formulas may be slower than that.
  EXPECT_NEAR(CameraPosition().x, 22, 0.2f);

  VirtualCamera* look = AddCamera("Look", {0, 5, 0}, 60, 2);
  look->lookAt = target;
  Step();
  const glm::vec3 forward = camera->transform().forward();
  const glm::vec3 toTarget = glm::normalize(target->transform().position() - glm::vec3(0, 5, 0));
  // Two unit vectors have a dot product of 1 only when they point the same way.
  EXPECT_NEAR(glm::dot(forward, toTarget), 1, 1e-5f);
  EXPECT_EQ(CameraPosition(), glm::vec3(0, 5, 0)) << "a look-at camera stays put";

  SceneObject* o = engine.CreateObject("Orbit");
  auto* orbit = o->AddComponent<FreeLookCamera>();
  orbit->priority = 3;
  orbit->follow = target;
  orbit->radius = 4;
  orbit->height = 1;
  // The speed is in degrees per second: 90 / 0.125 = 720.
  orbit->orbitSpeed = 90 / kFrame;  // a quarter turn per frame
  Step();
  const glm::vec3 centre = target->transform().position();
  // Measured in the x-z plane alone, because the height of 1 would make the straight distance
  // longer than the radius.
  EXPECT_NEAR(glm::distance(glm::vec2(CameraPosition().x, CameraPosition().z),
                            glm::vec2(centre.x, centre.z)),
              4, 1e-4f);
  EXPECT_NEAR(CameraPosition().y, 1, 1e-5f);
  // The orbit starts behind the target, on its -z side, and one step carries it to the -x side, at
  // 22 - 4 = 18.
  EXPECT_NEAR(CameraPosition().x, centre.x - 4, 1e-4f) << "a quarter turn from behind";
  EXPECT_NEAR(glm::dot(camera->transform().forward(), glm::normalize(centre - CameraPosition())), 1,
              1e-5f);
}

TEST_F(CameraBrainTest, TheRenderedViewIsTheBlendedPose) {
  AddCamera("A", {0, 0, 0}, 40, 1);
  Step();
  brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f, {}};
  // Half way between the two cameras everything is a round number: z = 4, a turn of 90 degrees,
  // and a view of (40 + 80) / 2 = 60.
  VirtualCamera* b = AddCamera("B", {0, 0, 8}, 80, 2);
  b->transform().SetEulerAngles({0, 180, 0});
  Step(5);  // half way: at (0, 0, 4), turned 90 degrees
  // The camera looks along its object's +z; a point ahead of the blended pose is straight ahead.
  const glm::vec3 ahead = CameraPosition() + camera->transform().forward() * 3.0f;
  const glm::vec4 view = camera->worldToCameraMatrix() * glm::vec4(ahead, 1);
  EXPECT_NEAR(view.x, 0, 1e-4f);
  EXPECT_NEAR(view.y, 0, 1e-4f);
  EXPECT_NEAR(view.z, -3, 1e-4f) << "camera space looks down -z";
  EXPECT_NEAR(camera->fieldOfView, 60, 1e-3f);
  const glm::mat4 expected =
      glm::perspective(glm::radians(60.0f), 1.5f, camera->nearClipPlane, camera->farClipPlane);
  // This element is 1 / tan(fov / 2), about 1.732 for 60 degrees. It does not depend on the aspect
  // ratio or the clip planes, so it tests the blended field of view alone.
  EXPECT_NEAR(camera->projectionMatrix(1.5f)[1][1], expected[1][1], 1e-4f);
}

TEST_F(CameraBrainTest, AuthoredAsContentAndABadCurveNamesItsPlace) {
  AssetDatabase db(std::filesystem::path(THRONG_SOURCE_DIR) /
                   "tests/platform/presentation/fixtures");
  // The curve uses both accepted forms of a key, an array of four numbers and an object with named
  // fields. The second key leaves out its outTangent, which has no effect on the piece before it.
  // The look-at reference gives its target by name.
  const char* rig = R"({
    "name": "Rig",
    "components": [
      {"type": "platform.Camera"},
      {"type": "platform.CameraBrain", "fields": {"defaultBlend": {"style": "Custom", "time": 1.5,
        "customCurve": [[0, 0, 1, 1], {"time": 1, "value": 1, "inTangent": 1}]}}}
    ],
    "children": [
      {"name": "Target", "position": [0, 0, 9]},
      {"name": "Eye", "position": [3, 0, 0], "components": [
        {"type": "platform.VirtualCamera", "fields": {"priority": 4, "fieldOfView": 35,
          "lookAt": {"ref": "Target"}}}]}
    ]})";
  auto tmpl = Template::FromJson(ParseJson(rig, "rig.json"), "rig.json", db);
  SceneObject* made = Instantiate(*tmpl);
  ASSERT_NE(made, nullptr);
  auto* authored = made->GetComponent<CameraBrain>();
  EXPECT_EQ(authored->defaultBlend.style, CameraBlendStyle::Custom);
  EXPECT_FLOAT_EQ(authored->defaultBlend.time, 1.5f);
  ASSERT_EQ(authored->defaultBlend.customCurve.length(), 2);
  // The slope is 1 at both ends of a piece from (0, 0) to (1, 1), so the weight equals the time.
  EXPECT_NEAR(authored->defaultBlend.Weight(0.5f), 0.5f, 1e-6f) << "a straight line";
  auto* eye = made->transform().Find("Eye")->gameObject().GetComponent<VirtualCamera>();
  EXPECT_EQ(eye->priority, 4);
  // The reference must lead to the Target of this very instance, not just to some object of the
  // same name.
  EXPECT_EQ(eye->lookAt.get(), &made->transform().Find("Target")->gameObject());

  std::string bad(rig);
  // Twelve is the length of the text being replaced. The count has to follow if the key in the rig
  // above is edited, or the result is no longer valid JSON and fails for another reason.
  bad.replace(bad.find("[0, 0, 1, 1]"), 12, "[0, 0, 1]");
  try {
    Template::FromJson(ParseJson(bad, "bad.json"), "bad.json", db);
    FAIL() << "a key of three numbers is refused";
  } catch (const ContentError& e) {
    // The message must carry three things an author needs to find the mistake: the file, the path
    // to the key with its index, and the form a key should have.
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("customCurve[0]"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("[time, value, inTangent, outTangent]"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace platform
