// The promotional hand overlay of the "Debug" scene: press and release animations in real time
// whatever the game's time scale (0 included), following the finger, Deactivate and Change.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/debug/debug_panel_scene.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/transform.h"
#include "toolkit/core/inputs/mobile_inputs.h"

namespace game_test {
namespace {

class UAHandTest : public DebugPanelTest {
 protected:
  void SetUp() override {
    DebugPanelTest::SetUp();
    ASSERT_TRUE(tool().handOverlay);
    tool().OnBtnHand();  // the colour page's HAND button
    ASSERT_TRUE(tool().handOverlay->activeSelf());
    hand_ = tool().handOverlay->GetComponent<UAHand>();
    ASSERT_NE(hand_, nullptr);
    hand().duration = 1.0f;
    Step(2);  // the first frames find no animation and hide the hand
  }
  UAHand& hand() { return *hand_; }
  bool PivotShown() { return hand().pivot->gameObject().activeSelf(); }

 private:
  UAHand* hand_ = nullptr;
};

class UAHandTimeScaleTest : public UAHandTest, public ::testing::WithParamInterface<float> {};

// A one-second press takes one second of real time at every game speed, a stopped game included.
TEST_P(UAHandTimeScaleTest, PressAndReleaseRunInRealTime) {
  engine->clock().timeScale = GetParam();
  EXPECT_FALSE(PivotShown());
  Down(0.5f, 0.5f);
  Step();
  EXPECT_TRUE(PivotShown());
  EXPECT_TRUE(hand().descending());
  Step(30);  // half a second
  EXPECT_TRUE(std::isfinite(hand().timer()));
  EXPECT_NEAR(hand().timer(), 0.5f, 0.02f);
  EXPECT_NEAR(hand().circleOpacity(), 0.5f, 0.02f);
  EXPECT_NEAR(hand().image->color.a, 0.5f, 0.02f);
  Step(32);
  EXPECT_FALSE(hand().descending());
  EXPECT_FLOAT_EQ(hand().circleOpacity(), 1.0f);

  Up(0.5f, 0.5f);
  Step();
  EXPECT_TRUE(hand().ascending());
  Step(62);
  EXPECT_FALSE(hand().ascending());
  EXPECT_FALSE(PivotShown());
  EXPECT_FLOAT_EQ(hand().circleOpacity(), 0.0f);
  EXPECT_FLOAT_EQ(hand().circleImage->color.a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, UAHandTimeScaleTest, ::testing::Values(1.0f, 0.25f, 0.0f));

TEST_F(UAHandTest, RealDeltaIsTheUnscaledFrameWhenTheGameIsStopped) {
  for (float scale : {0.0f, -1.0f}) {
    engine->clock().timeScale = scale;
    Step();
    EXPECT_FLOAT_EQ(UAHand::RealDelta(), 1.0f / 60.0f) << "time scale " << scale;
  }
}

TEST_F(UAHandTest, AppearsAtTheTouchAndTrailsTheMovingFinger) {
  const glm::vec2 screen(static_cast<float>(engine->screen().width),
                         static_cast<float>(engine->screen().height));
  Down(0.25f, 0.5f);
  Step();
  const glm::vec3 start(0.25f * screen.x, 0.5f * screen.y, 0.0f);
  EXPECT_NEAR(glm::distance(hand().self->transform().position(), start), 0.0f, 1e-3f);
  Move(0.75f, 0.5f);
  Step();
  // One frame at 10 per second covers a sixth of the way.
  const float x = hand().self->transform().position().x;
  EXPECT_NEAR(x, start.x + (0.5f * screen.x) / 6.0f, 0.5f);
  // The pivot is always tilted by the angle on top of the rotation curve.
  Step(70);
  EXPECT_NEAR(hand().pivot->transform().eulerAngles().z,
              hand().angle + hand().rotationCurve.Evaluate(1.0f), 1e-3f);
}

TEST_F(UAHandTest, DeactivatedHandFinishesItsAnimationButStartsNoNewOne) {
  Down(0.5f, 0.5f);
  Step(10);
  hand().Deactivate();
  EXPECT_TRUE(hand().ascending());
  EXPECT_FALSE(hand().descending());
  Up(0.5f, 0.5f);
  Step(70);
  EXPECT_FALSE(PivotShown());
  Down(0.5f, 0.5f);
  Step(5);
  EXPECT_FALSE(hand().descending());
  EXPECT_FALSE(PivotShown());
  Up(0.5f, 0.5f);
  Step();
  hand().Activate();
  Down(0.5f, 0.5f);
  Step();
  EXPECT_TRUE(hand().descending());
}

TEST_F(UAHandTest, ChangeCyclesThePicturesShownWhileHolding) {
  ASSERT_EQ(hand().assets.size(), 2u);
  Down(0.5f, 0.5f);
  Step(2);
  EXPECT_EQ(hand().image->sprite, hand().assets[0].sprite);
  hand().Change();
  Step();
  EXPECT_EQ(hand().image->sprite, hand().assets[1].sprite);
  hand().Change();  // past the last: the first again
  EXPECT_EQ(hand().index(), 0);
}

TEST_F(UAHandTest, CommandsAreMarkedForTheInspector) {
  const platform::TypeInfo* type = platform::TypeRegistry::Global().Find("UAHand");
  ASSERT_NE(type, nullptr);
  for (const char* field : {"size", "circleSize", "angle"}) {
    const platform::FieldInfo* info = type->FindField(field);
    ASSERT_NE(info, nullptr) << field;
    const platform::Annotation* command = info->FindAnnotation("Command");
    ASSERT_NE(command, nullptr) << field;
    EXPECT_TRUE(command->args.contains("rangeFloat")) << field;
  }
  for (const char* method : {"Activate", "Deactivate", "Change"}) {
    const platform::MethodInfo* info = type->FindMethod(method);
    ASSERT_NE(info, nullptr) << method;
    const platform::Annotation* command = info->FindAnnotation("Command");
    ASSERT_NE(command, nullptr) << method;
    EXPECT_TRUE(command->args.contains("description")) << method;
  }
}

}  // namespace
}  // namespace game_test
