// The debug panel in the shipped scenes: the hidden button, the level jump, the green screen and
// the camera page (numbers read and written with "." whatever the locale, angle wrapping, a field
// being typed in left alone, controls usable on the title screen only).
#include <clocale>
#include <locale>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/debug/debug_panel_scene.h"
#include "platform/presentation/render_settings.h"
#include "platform/scene/transform.h"

namespace game_test {
namespace {

// A C++ locale that writes and reads "," as the decimal separator, as German does.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// Sets the program's global C and C++ locales for one test and puts them back after.
class GlobalLocale {
 public:
  GlobalLocale() : cpp_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
  ~GlobalLocale() {
    std::locale::global(cpp_);
    std::setlocale(LC_ALL, c_.c_str());
  }
  // "classic", "comma" (the facet above, C locale unchanged) or a system locale name; false when
  // the system has no such locale.
  bool Set(const std::string& name) {
    if (name == "classic") {
      std::locale::global(std::locale::classic());
      return true;
    }
    if (name == "comma") {
      std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
      return true;
    }
    try {
      std::locale::global(std::locale(name.c_str()));  // also sets the C locale
    } catch (const std::runtime_error&) {
      return false;
    }
    return true;
  }

 private:
  std::locale cpp_;
  std::string c_;
};

class DebugToolLocaleTest : public DebugPanelTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    if (!locale.Set(GetParam()))
      GTEST_SKIP() << "the system has no locale " << GetParam() << " (locale -a)";
    DebugPanelTest::SetUp();
  }
  GlobalLocale locale;
};

TEST_P(DebugToolLocaleTest, NumberTextsUseADotInEveryLocale) {
  EXPECT_EQ(DebugTool::ReadNumber("1.5"), 1.5f);
  EXPECT_EQ(DebugTool::ReadNumber(" -12.25 "), -12.25f);
  EXPECT_EQ(DebugTool::ReadNumber("1,5"), std::nullopt);
  EXPECT_EQ(DebugTool::ReadNumber("abc"), std::nullopt);
  EXPECT_EQ(DebugTool::ReadNumber(""), std::nullopt);
  EXPECT_EQ(DebugTool::ReadNumber("1e50"), std::nullopt);
  EXPECT_EQ(DebugTool::ReadInteger("3"), 3);
  EXPECT_EQ(DebugTool::ReadInteger("3.5"), std::nullopt);
  EXPECT_EQ(DebugTool::ReadInteger("1.000"), std::nullopt);
  EXPECT_EQ(DebugTool::WriteNumber(-12.25f), "-12.25");
  EXPECT_EQ(DebugTool::WriteNumber(10.0f), "10");
  EXPECT_EQ(DebugTool::WriteNumber(1234.5f), "1234.5");
  EXPECT_EQ(DebugTool::WriteNumber(0.1f), "0.1");
  EXPECT_EQ(DebugTool::WriteNumber(-0.0f), "0");
  for (float v : {0.1f, 1.0f / 3.0f, 123456.789f, -7.0e-5f})
    EXPECT_EQ(DebugTool::ReadNumber(DebugTool::WriteNumber(v)), v) << DebugTool::WriteNumber(v);
}

TEST_P(DebugToolLocaleTest, LevelPageJumpsToTheTypedLevel) {
  OpenConsole();
  tool().OnLevelSettingsBtn();
  tool().levelInputField->SetText("1.5");
  tool().OnSelectLevelBtn();  // not a whole number: nothing happens
  Wait(0.5f);
  EXPECT_EQ(game().levelIndex(), 0);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(0));
  tool().levelInputField->SetText("3");
  tool().OnSelectLevelBtn();
  Wait(0.5f);
  EXPECT_EQ(game().levelIndex(), 2);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(2));
  EXPECT_EQ(game().state, GameState::Title);
  EXPECT_EQ(game().eventLevel(), 1);  // the counter stays
}

TEST_P(DebugToolLocaleTest, CameraFieldsMoveTheRigAndShowItsPose) {
  OpenConsole();
  tool().OnCameraSettingsBtn();
  Step();
  tool().OnSelect();
  tool().xPosInputfield->SetText("1.5");
  tool().yPosInputfield->SetText("12.25");
  tool().zPosInputfield->SetText("-3");
  tool().ChangeCameraPos();
  EXPECT_EQ(rig().transform().position(), glm::vec3(1.5f, 12.25f, -3.0f));
  EXPECT_EQ(rig().basePosition(), glm::vec3(1.5f, 12.25f, -3.0f));  // the pose of every reset
  EXPECT_FLOAT_EQ(tool().xPosSlider->value(), 1.5f);
  EXPECT_FLOAT_EQ(tool().yPosSlider->value(), 12.25f);
  EXPECT_FLOAT_EQ(tool().zPosSlider->value(), -3.0f);

  tool().xRotInputfield->SetText("20.5");
  tool().yRotInputfield->SetText("350");
  tool().zRotInputfield->SetText("0");
  tool().ChangeCameraRotation();
  EXPECT_FLOAT_EQ(tool().yRotSlider->value(), -10.0f);  // wrapped into the slider's range
  EXPECT_FLOAT_EQ(tool().xRotSlider->value(), 20.5f);
  const glm::quat expected = platform::EulerToQuat(glm::vec3(20.5f, 350.0f, 0.0f));
  EXPECT_NEAR(std::abs(glm::dot(rig().mainCam->transform().rotation(), expected)), 1.0f, 1e-5f);

  // While a field has the focus its text stays; once it is left the page shows the pose.
  tool().yPosInputfield->SetText("9");
  Step(2);
  EXPECT_EQ(tool().yPosInputfield->text(), "9");
  tool().OnDeselect();
  Step();
  // The rig trails the crowd every frame; the page shows where it is now, "." as separator.
  const glm::vec3 position = rig().transform().position();
  const glm::vec3 angles = rig().mainCam->transform().eulerAngles();
  const platform::InputField* fields[6] = {
      tool().xPosInputfield.get(), tool().yPosInputfield.get(), tool().zPosInputfield.get(),
      tool().xRotInputfield.get(), tool().yRotInputfield.get(), tool().zRotInputfield.get()};
  for (int i = 0; i < 6; ++i) {
    const std::string& text = fields[i]->text();
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    EXPECT_EQ(DebugTool::ReadNumber(text), i < 3 ? position[i] : angles[i - 3]) << text;
  }
  EXPECT_EQ(tool().yPosInputfield->text(), "12.25");
  EXPECT_FLOAT_EQ(tool().zPosSlider->value(), position.z);
}

INSTANTIATE_TEST_SUITE_P(Locales, DebugToolLocaleTest,
                         ::testing::Values("classic", "comma", "de_DE.UTF-8"),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(DebugPanelTest, HiddenButtonOpensTheConsoleAfterEnoughPresses) {
  for (int i = 1; i < DebugTool::kPressesToOpen; ++i) {
    PressHiddenButton();
    EXPECT_FALSE(tool().debugConsole->activeSelf()) << "after " << i << " presses";
  }
  PressHiddenButton();
  EXPECT_TRUE(tool().debugConsole->activeSelf());
  EXPECT_TRUE(tool().mainMenuScreen->activeSelf());
  EXPECT_FALSE(tool().cameraSettingsScreen->activeSelf());
  EXPECT_EQ(game().state, GameState::Title) << "presses on the panel started the game";

  tool().OnCameraSettingsBtn();
  tool().OnCloseDebugConsoleBtn();
  EXPECT_FALSE(tool().debugConsole->activeSelf());
  PressHiddenButton();  // once is enough now, and it opens on the main page
  EXPECT_TRUE(tool().debugConsole->activeSelf());
  EXPECT_TRUE(tool().mainMenuScreen->activeSelf());
  EXPECT_FALSE(tool().cameraSettingsScreen->activeSelf());
}

TEST_F(DebugPanelTest, GreenScreenTwiceRestoresBackgroundAndFog) {
  platform::RenderSettings& render = engine->renderSettings();
  const bool fogAtStart = render.fog;
  const platform::Color before = rig().mainCam->backgroundColor;
  tool().OnBtnGreenScreen();
  EXPECT_TRUE(tool().greenScreen());
  EXPECT_EQ(rig().mainCam->backgroundColor, platform::Color(0, 1, 0, 1));
  EXPECT_FALSE(render.fog);
  tool().OnBtnGreenScreen();
  EXPECT_FALSE(tool().greenScreen());
  EXPECT_EQ(rig().mainCam->backgroundColor, before);
  EXPECT_EQ(render.fog, fogAtStart);
}

TEST_F(DebugPanelTest, CameraControlsOnlyOnTheTitleScreen) {
  EXPECT_TRUE(tool().xPosSlider->interactable);
  EXPECT_TRUE(tool().zRotInputfield->interactable);
  StartPlay();
  EXPECT_FALSE(tool().xPosSlider->interactable);
  EXPECT_FALSE(tool().zRotSlider->interactable);
  EXPECT_FALSE(tool().xPosInputfield->interactable);
  game().Reset();
  StepUntil([&] { return game().state == GameState::Title; });
  EXPECT_TRUE(tool().yRotSlider->interactable);
}

TEST_F(DebugPanelTest, SlidersOfTheShownCameraPageMoveTheRig) {
  // Sliders set by the panel itself (their set-up at the start) leave the camera alone.
  const glm::quat turned = rig().mainCam->transform().rotation();
  EXPECT_EQ(rig().baseRotation(), turned);
  OpenConsole();
  tool().OnCameraSettingsBtn();
  Step();
  const glm::vec3 start = rig().transform().position();
  tool().xPosSlider->SetValue(4.0f);  // as a drag would
  EXPECT_FLOAT_EQ(rig().transform().position().x, 4.0f);
  EXPECT_FLOAT_EQ(rig().transform().position().z, start.z);
  tool().yRotSlider->SetValue(-30.0f);
  EXPECT_NEAR(rig().mainCam->transform().eulerAngles().y, 330.0f, 1e-3f);
}

TEST(DebugToolAngles, WrapIntoTheSliderRangeByOneTurnAtMost) {
  struct Case {
    float angle, min, max, wrapped;
  };
  for (const Case& c : {Case{350, -180, 180, -10}, Case{-200, -180, 180, 160},
                        Case{90, -180, 180, 90}, Case{800, -180, 180, 440},
                        Case{-30, 0, 360, 330}})
    EXPECT_FLOAT_EQ(DebugTool::WrapAngle(c.angle, c.min, c.max), c.wrapped) << c.angle;
}

}  // namespace
}  // namespace game_test
