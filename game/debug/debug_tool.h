// DebugTool: the testers' panel of the "Debug" scene (loaded on top of the main scene in a tester
// build). A hidden button opens a console after kPressesToOpen presses; its pages jump to a level,
// switch a green-screen background for recording footage (fog off meanwhile), and place the
// camera rig and turn the camera with text fields and sliders. The camera controls are usable on
// the title screen only. Numbers in the fields are read and written with "." as the decimal
// separator whatever the locale.
//
// One per "Debug" scene (the game's single-instance access). Every control of the panel is bound
// in the scene to one of the public operations below; the panel owns nothing.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "game/support/single_instance.h"
#include "platform/base/color.h"
#include "platform/base/event.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"

class DebugTool : public platform::Behaviour {
 public:
  // Presses of the hidden button before the console opens the first time.
  static constexpr int kPressesToOpen = 5;

  static DebugTool* instance() { return _instance.get(); }

  // ---- Authored ----
  platform::Handle<platform::SceneObject> debugConsole;
  platform::Handle<platform::SceneObject> mainMenuScreen;
  platform::Handle<platform::SceneObject> levelSettingsScreen;
  platform::Handle<platform::SceneObject> colorSettingsScreen;
  platform::Handle<platform::SceneObject> cameraSettingsScreen;
  platform::Handle<platform::InputField> levelInputField;
  platform::Handle<platform::InputField> xPosInputfield, yPosInputfield, zPosInputfield;
  platform::Handle<platform::InputField> xRotInputfield, yRotInputfield, zRotInputfield;
  platform::Handle<platform::Slider> xPosSlider, yPosSlider, zPosSlider;
  platform::Handle<platform::Slider> xRotSlider, yRotSlider, zRotSlider;
  // The promotional hand overlay the colour page shows and hides (may be unset).
  platform::Handle<platform::SceneObject> handOverlay;

  // ---- Operations bound to the controls ----
  void OnDebugBtn();
  void OnCloseDebugConsoleBtn();
  void OnLevelSettingsBtn();
  void OnSelectLevelBtn();
  void OnColorSettingsBtn();
  void OnBtnGreenScreen();
  void OnBtnHand();
  void OnCameraSettingsBtn();
  void OnSelect();
  void OnDeselect();
  void ChangeCameraPos();
  void ChangeCameraPosWithSlider();
  void ChangeCameraRotation();
  void ChangeCameraRotationWithSlider();

  // Shows the console's main page (the pages' BACK buttons).
  void OnBackBtn();

  // Whether the default pointer is over one of the panel's own graphics (its hidden button or
  // the open console), so that the game does not take the press as its own. False without a panel.
  static bool IsPointerOverPanel();

  // ---- Number texts, the same in every locale ----
  // A decimal number with "." as separator (surrounding spaces allowed); none for anything else.
  static std::optional<float> ReadNumber(const std::string& pText);
  // A decimal integer (surrounding spaces allowed); none for anything else or out of range.
  static std::optional<int32_t> ReadInteger(const std::string& pText);
  // The shortest text that reads back as the same value, "." as separator.
  static std::string WriteNumber(float pValue);
  // An angle brought into [pMin, pMax] by at most one turn either way.
  static float WrapAngle(float pAngle, float pMin, float pMax);

  // ---- Readings ----
  bool greenScreen() const { return _greenScreen; }
  int timePressed() const { return _timePressed; }
  bool selected() const { return _selected; }

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  THRONG_REFLECT_FRIEND;
  void InitSingleton();
  void SetupRotationSliders();
  void Title();
  void Play();
  void SetCameraControlsInteractable(bool pOn);
  void ShowPage(platform::SceneObject* pPage);

  static inline SingleInstance<DebugTool> _instance;
  bool _greenScreen = false;
  platform::Color _previousColor;
  bool _usingFog = false;
  int _timePressed = 0;
  bool _selected = false;
  bool _sliderCallback = false;
  platform::ScopedConnection _onTitle;
  platform::ScopedConnection _onPlay;
};
