/*
 * Runs an in-game console whose pages load a level, switch a green background on and off, toggle
 * an overlay and place the camera. One page shows at a time, and the console opens once its button
 * has been pressed often enough. On the camera page values travel both ways: fields and sliders
 * write the rig's position and the camera's rotation, and LateUpdate copies the current pose back.
 * Two flags keep these directions apart: _selected pauses the copying while a field is edited, and
 * _sliderCallback mutes the slider handlers while code sets a slider. Start enables the camera
 * controls on the title, and Play disables them.
 */
#include "game/debug/debug_tool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <sstream>
#include <vector>

#include "game/flow/game_manager.h"
#include "game/presentation/custom_camera.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/render_settings.h"
#include "platform/input/input.h"
#include "platform/scene/transform.h"
#include "platform/ui/event_system.h"

// ---- Number texts ---------------------------------------------------------------------------------
// Streams imbued with the classic locale read and write "." whatever the program's global C and
// C++ locales are; snprintf and strtof would follow the C locale's separator.

namespace {
// Strips blanks, tabs and line ends from both ends and keeps inner ones; a text made of nothing
// else becomes empty.
std::string Trimmed(const std::string& pText) {
  const auto first = pText.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = pText.find_last_not_of(" \t\r\n");
  return pText.substr(first, last - first + 1);
}

// Reads the whole text as one number of type T, or gives nothing. Surrounding white space is
// allowed, but anything left after the number rejects it: as an integer, "3.5" stops at the point
// and fails instead of giving 3.
template <class T>
std::optional<T> ReadClassic(const std::string& pText) {
  const std::string text = Trimmed(pText);
  if (text.empty()) return std::nullopt;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T value{};
  in >> value;
  // fail() catches text with no number and values out of T's range. eof() shows that the number
  // ran to the end of the text, so "12abc" and "1,5" are refused rather than cut short.
  if (in.fail() || !in.eof()) return std::nullopt;
  return value;
}
}  // namespace

std::optional<float> DebugTool::ReadNumber(const std::string& pText) {
  // A leading "+" and "inf"/"nan" spellings are not numbers a tester types for a camera.
  const std::optional<float> value = ReadClassic<float>(pText);
  // Keeps infinities and NaN out of the camera's transform, where one such axis would spoil the
  // whole pose.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// Decimal digits only: "007" gives 7, while a fraction or a value beyond 32 bits gives nothing.
std::optional<int32_t> DebugTool::ReadInteger(const std::string& pText) {
  return ReadClassic<int32_t>(pText);
}

// Writes the shortest text that reads back as exactly the same float, by trying more and more
// significant digits. 12.5 starts with two digits, which read back as 12, and then settles on
// "12.5".
std::string DebugTool::WriteNumber(float pValue) {
  if (pValue == 0.0f) return "0";  // also -0
  // At least the digits before the separator, so that 10 reads "10" and not "1e+01".
  const float magnitude = std::fabs(pValue);
  // Digits before the separator: 250 has a log10 of about 2.4, so floor gives 2 and the count is
  // 3. Magnitudes below 1 count as one digit.
  const int whole = magnitude >= 1.0f ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
  std::string text;
  // Nine significant digits are enough to restore any finite float, so the search can stop there.
  // The cap on the start lets the loop run at least once for values of ten digits or more; without
  // it the text would stay empty. Such values may come out in exponent form, as 1e9 gives "1e+09".
  for (int digits = std::min(whole, 9); digits <= 9; ++digits) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(digits);
    out << pValue;
    text = out.str();
    const std::optional<float> back = ReadClassic<float>(text);
    // The comparison is exact on purpose: a tolerance would let the field show a slightly
    // different pose from the one the camera holds.
    if (back && *back == pValue) break;
  }
  // The separator of a locale that slipped in some other way is still written as ".".
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

// Moves an angle by at most one turn towards the range pMin to pMax. With limits of -180 and 180,
// 350 becomes -10 and -190 becomes 170. An angle more than a turn away stays outside: 800 becomes
// 440.
float DebugTool::WrapAngle(float pAngle, float pMin, float pMax) {
  if (pAngle > pMax) return pAngle - 360.0f;
  if (pAngle < pMin) return pAngle + 360.0f;
  return pAngle;
}

// ---- Creation ---------------------------------------------------------------------------------------

void DebugTool::InitSingleton() {
  _instance.Register(*this);
}

void DebugTool::Awake() {
  InitSingleton();
  // Remembers whether the scene had fog before the green screen can switch it off, so that leaving
  // the green screen does not bring fog to a scene without it.
  _usingFog = platform::engine().renderSettings().fog;
}

// The "Debug" scene arrives after the main scene's first title: the camera controls start in the
// state the game is in, and follow its later changes.
void DebugTool::Start() {
  if (GameManager* game = GameManager::instance()) {
    _onTitle = game->onTitle.Connect(this, &DebugTool::Title);
    _onPlay = game->onPlay.Connect(this, &DebugTool::Play);
    // The events report only changes from here on, so the present state has to be read once;
    // otherwise the controls would keep their authored state until the next title or play.
    SetCameraControlsInteractable(game->state == GameState::Title);
  } else {
    platform::Log::Warning("DebugTool: no GameManager; the level and camera pages do nothing");
    SetCameraControlsInteractable(false);
  }
  // Needs the camera rig but not the game manager, so it runs in both cases.
  SetupRotationSliders();
}

// Pairs with the registration in Awake, so that the single-instance access does not keep pointing
// at a tool that is gone.
void DebugTool::OnDestroy() {
  _instance.Unregister(*this);
}

// Gives the rotation sliders the camera's starting angles. LateUpdate refreshes the position
// sliders but not these, so without this step they would show their authored values until an angle
// is typed or a slider is moved.
void DebugTool::SetupRotationSliders() {
  CustomCamera* rig = CustomCamera::instance();
  if (!rig || !rig->mainCam) return;
  const glm::vec3 angles = rig->mainCam->transform().eulerAngles();
  platform::Slider* sliders[3] = {xRotSlider.get(), yRotSlider.get(), zRotSlider.get()};
  for (int axis = 0; axis < 3; ++axis)
    if (platform::Slider* s = sliders[axis])
      s->SetValue(WrapAngle(angles[axis], s->minValue(), s->maxValue()));
}

void DebugTool::Title() {
  SetCameraControlsInteractable(true);
}

void DebugTool::Play() {
  SetCameraControlsInteractable(false);
}

// Applies one state to all twelve camera controls, passing over those not assigned. It affects
// input only: LateUpdate goes on refreshing the values while the controls are disabled.
void DebugTool::SetCameraControlsInteractable(bool pOn) {
  for (platform::Slider* s : {xPosSlider.get(), yPosSlider.get(), zPosSlider.get(), xRotSlider.get(),
                              yRotSlider.get(), zRotSlider.get()})
    if (s) s->interactable = pOn;
  for (platform::InputField* f : {xPosInputfield.get(), yPosInputfield.get(), zPosInputfield.get(),
                                  xRotInputfield.get(), yRotInputfield.get(), zRotInputfield.get()})
    if (f) f->interactable = pOn;
}

// ---- The console and its pages ------------------------------------------------------------------------

void DebugTool::OnDebugBtn() {
  // The count is not reset on opening or closing, so once the threshold is reached a single press
  // reopens a closed console. Presses made while it is open count too.
  ++_timePressed;
  if (_timePressed < kPressesToOpen || !debugConsole || debugConsole->activeSelf()) return;
  // The page is chosen before the console becomes active, so it opens on the main menu and not on
  // the page left open last time.
  ShowPage(mainMenuScreen.get());
  debugConsole->SetActive(true);
}

void DebugTool::OnCloseDebugConsoleBtn() {
  if (debugConsole) debugConsole->SetActive(false);
}

// Activates pPage and deactivates the other pages. A null pPage matches none of them, so all the
// assigned pages are hidden.
void DebugTool::ShowPage(platform::SceneObject* pPage) {
  for (platform::SceneObject* page : {mainMenuScreen.get(), levelSettingsScreen.get(),
                                      colorSettingsScreen.get(), cameraSettingsScreen.get()})
    if (page) page->SetActive(page == pPage);
}

void DebugTool::OnBackBtn() {
  ShowPage(mainMenuScreen.get());
}

// Tells whether the first interface element hit under the pointer belongs to this tool. Without a
// tool or an event system the answer is false.
bool DebugTool::IsPointerOverPanel() {
  const DebugTool* panel = instance();
  const platform::EventSystem* events = platform::EventSystem::current();
  if (!panel || !events) return false;
  std::vector<platform::RaycastResult> hits;
  events->RaycastAll(glm::vec2(platform::engine().input().mousePosition()), hits);
  // Only the first hit decides: if it belongs to other interface, a panel element further down the
  // list does not count.
  if (hits.empty() || !hits.front().gameObject) return false;
  const platform::Transform& root = panel->transform();
  // Climbs from the hit object through its parents, because the ray usually meets a nested label
  // or button and not the tool's root itself.
  for (const platform::Transform* t = &hits.front().gameObject->transform(); t; t = t->parent())
    if (t == &root) return true;
  return false;
}

void DebugTool::OnLevelSettingsBtn() {
  ShowPage(levelSettingsScreen.get());
}

void DebugTool::OnColorSettingsBtn() {
  ShowPage(colorSettingsScreen.get());
}

void DebugTool::OnCameraSettingsBtn() {
  ShowPage(cameraSettingsScreen.get());
}

// Loads the typed level. Text that ReadInteger refuses is logged and leaves the current level
// alone; zero and negative numbers are passed to the game manager as typed.
void DebugTool::OnSelectLevelBtn() {
  if (!levelInputField) return;
  const std::optional<int32_t> level = ReadInteger(levelInputField->text());
  if (!level) {
    platform::Log::Warning("DebugTool: level \"" + levelInputField->text() +
                           "\" is not a whole number; nothing loaded");
    return;
  }
  if (GameManager* game = GameManager::instance()) game->ChangeLevelDebug(*level);
}

// Switches between the scene's own background and opaque green. Fog is turned off with it, since
// it would tint objects and blur the even colour, and returns only if Awake found it on.
void DebugTool::OnBtnGreenScreen() {
  platform::RenderSettings& render = platform::engine().renderSettings();
  CustomCamera* rig = CustomCamera::instance();
  platform::Camera* camera = rig ? rig->mainCam.get() : nullptr;
  if (!_greenScreen) {
    _greenScreen = true;
    if (_usingFog) render.fog = false;
    if (camera) {
      // Saved on each switch to green, so a background changed in the meantime is the one that
      // comes back.
      _previousColor = camera->backgroundColor;
      camera->backgroundColor = platform::Color(0, 1, 0, 1);
    }
  } else {
    _greenScreen = false;
    if (_usingFog) render.fog = true;
    if (camera) camera->backgroundColor = _previousColor;
  }
}

void DebugTool::OnBtnHand() {
  if (handOverlay) handOverlay->SetActive(!handOverlay->activeSelf());
}

// ---- The camera page ----------------------------------------------------------------------------------

void DebugTool::OnSelect() {
  // Makes LateUpdate leave the page alone; otherwise it would overwrite a half-typed number on the
  // next frame.
  _selected = true;
}

void DebugTool::OnDeselect() {
  _selected = false;
}

// Moves the rig to the typed position, then brings the sliders into line. With the rig at (0, 3,
// -8), the fields "2", "abc" and "5" give (2, 3, 5): the unreadable axis keeps its value and the
// others still apply.
void DebugTool::ChangeCameraPos() {
  CustomCamera* rig = CustomCamera::instance();
  platform::InputField* fields[3] = {xPosInputfield.get(), yPosInputfield.get(),
                                     zPosInputfield.get()};
  platform::Slider* sliders[3] = {xPosSlider.get(), yPosSlider.get(), zPosSlider.get()};
  glm::vec3 position = rig ? rig->transform().position() : glm::vec3(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    if (!fields[axis]) continue;
    const std::optional<float> value = ReadNumber(fields[axis]->text());
    if (!value) {
      // A field that does not hold a number keeps the rig where it is on that axis.
      platform::Log::Warning("DebugTool: camera position \"" + fields[axis]->text() +
                             "\" is not a number");
      continue;
    }
    position[axis] = *value;
  }
  // Setting one slider must not start ChangeCameraPosWithSlider, which reads all three and would
  // move the rig with old values on the axes not yet set.
  _sliderCallback = false;
  for (int axis = 0; axis < 3; ++axis)
    if (sliders[axis]) sliders[axis]->SetValue(position[axis]);
  _sliderCallback = true;
  if (!rig) return;
  // The rig takes the typed numbers themselves, not what the sliders hold.
  rig->transform().SetPosition(position);
  rig->UpdateCam();
}

void DebugTool::ChangeCameraPosWithSlider() {
  if (!_sliderCallback) return;
  CustomCamera* rig = CustomCamera::instance();
  // The position is written as a whole, so all three sliders must be present; with one missing
  // there would be no value for its axis.
  if (!rig || !xPosSlider || !yPosSlider || !zPosSlider) return;
  rig->transform().SetPosition(
      glm::vec3(xPosSlider->value(), yPosSlider->value(), zPosSlider->value()));
  rig->UpdateCam();
}

// Works like ChangeCameraPos, but turns the rendering camera and not the rig that carries it.
void DebugTool::ChangeCameraRotation() {
  CustomCamera* rig = CustomCamera::instance();
  platform::Camera* camera = rig ? rig->mainCam.get() : nullptr;
  platform::InputField* fields[3] = {xRotInputfield.get(), yRotInputfield.get(),
                                     zRotInputfield.get()};
  platform::Slider* sliders[3] = {xRotSlider.get(), yRotSlider.get(), zRotSlider.get()};
  glm::vec3 angles = camera ? camera->transform().eulerAngles() : glm::vec3(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    if (!fields[axis]) continue;
    const std::optional<float> value = ReadNumber(fields[axis]->text());
    if (!value) {
      platform::Log::Warning("DebugTool: camera angle \"" + fields[axis]->text() +
                             "\" is not a number");
      continue;
    }
    angles[axis] = *value;
  }
  // Each slider gets its angle wrapped towards its own range, while the camera takes the angle as
  // typed. With a slider from -180 to 180, a typed 350 shows as -10, which is the same
  // orientation.
  _sliderCallback = false;
  for (int axis = 0; axis < 3; ++axis)
    if (platform::Slider* s = sliders[axis])
      s->SetValue(WrapAngle(angles[axis], s->minValue(), s->maxValue()));
  _sliderCallback = true;
  if (!camera) return;
  camera->transform().SetEulerAngles(angles);
  rig->UpdateCam();
}

void DebugTool::ChangeCameraRotationWithSlider() {
  if (!_sliderCallback) return;
  CustomCamera* rig = CustomCamera::instance();
  platform::Camera* camera = rig ? rig->mainCam.get() : nullptr;
  // A camera can only have come from a rig, so this check covers rig as well.
  if (!camera || !xRotSlider || !yRotSlider || !zRotSlider) return;
  camera->transform().SetEulerAngles(
      glm::vec3(xRotSlider->value(), yRotSlider->value(), zRotSlider->value()));
  rig->UpdateCam();
}

// The camera page shows where the rig and the camera are, except while a field is being typed in.
void DebugTool::LateUpdate() {
  // Skips the work, including the number formatting, while the page is hidden.
  if (!cameraSettingsScreen || !cameraSettingsScreen->activeInHierarchy() || _selected) return;
  CustomCamera* rig = CustomCamera::instance();
  if (!rig) return;
  const glm::vec3 position = rig->transform().position();
  platform::InputField* posFields[3] = {xPosInputfield.get(), yPosInputfield.get(),
                                        zPosInputfield.get()};
  platform::Slider* posSliders[3] = {xPosSlider.get(), yPosSlider.get(), zPosSlider.get()};
  // The text is set without notifying, so that the refresh is not taken for an edit and sent back
  // to the camera.
  for (int axis = 0; axis < 3; ++axis)
    if (posFields[axis]) posFields[axis]->SetTextWithoutNotify(WriteNumber(position[axis]));
  // The same muting as in ChangeCameraPos: showing the rig's position must not move the rig.
  _sliderCallback = false;
  for (int axis = 0; axis < 3; ++axis)
    if (posSliders[axis]) posSliders[axis]->SetValue(position[axis]);
  _sliderCallback = true;
  if (!rig->mainCam) return;
  const glm::vec3 angles = rig->mainCam->transform().eulerAngles();
  platform::InputField* rotFields[3] = {xRotInputfield.get(), yRotInputfield.get(),
                                        zRotInputfield.get()};
  for (int axis = 0; axis < 3; ++axis)
    if (rotFields[axis]) rotFields[axis]->SetTextWithoutNotify(WriteNumber(angles[axis]));
}

// Registers the authored references, the runtime state and the handlers under the names given
// here; a renamed member needs its string kept in step with whatever refers to it.
THRONG_REFLECT(DebugTool, "DebugTool", platform::Behaviour) {
  type.Field("debugConsole", &DebugTool::debugConsole)
      .Field("mainMenuScreen", &DebugTool::mainMenuScreen)
      .Field("levelSettingsScreen", &DebugTool::levelSettingsScreen)
      .Field("colorSettingsScreen", &DebugTool::colorSettingsScreen)
      .Field("cameraSettingsScreen", &DebugTool::cameraSettingsScreen)
      .Field("levelInputField", &DebugTool::levelInputField)
      .Field("xPosInputfield", &DebugTool::xPosInputfield)
      .Field("yPosInputfield", &DebugTool::yPosInputfield)
      .Field("zPosInputfield", &DebugTool::zPosInputfield)
      .Field("xRotInputfield", &DebugTool::xRotInputfield)
      .Field("yRotInputfield", &DebugTool::yRotInputfield)
      .Field("zRotInputfield", &DebugTool::zRotInputfield)
      .Field("xPosSlider", &DebugTool::xPosSlider)
      .Field("yPosSlider", &DebugTool::yPosSlider)
      .Field("zPosSlider", &DebugTool::zPosSlider)
      .Field("xRotSlider", &DebugTool::xRotSlider)
      .Field("yRotSlider", &DebugTool::yRotSlider)
      .Field("zRotSlider", &DebugTool::zRotSlider)
      .Field("handOverlay", &DebugTool::handOverlay);
  // Runtime state is visible to reflection but left out of saved data, so press counts and flags
  // do not carry over with a scene.
  type.Field("_greenScreen", &DebugTool::_greenScreen).Private().NotSerialised();
  type.Field("_timePressed", &DebugTool::_timePressed).Private().NotSerialised();
  type.Field("_selected", &DebugTool::_selected).Private().NotSerialised();
  type.Field("_sliderCallback", &DebugTool::_sliderCallback).Private().NotSerialised();
  type.Method("OnDebugBtn", &DebugTool::OnDebugBtn)
      .Method("OnCloseDebugConsoleBtn", &DebugTool::OnCloseDebugConsoleBtn)
      .Method("OnBackBtn", &DebugTool::OnBackBtn)
      .Method("OnLevelSettingsBtn", &DebugTool::OnLevelSettingsBtn)
      .Method("OnSelectLevelBtn", &DebugTool::OnSelectLevelBtn)
      .Method("OnColorSettingsBtn", &DebugTool::OnColorSettingsBtn)
      .Method("OnBtnGreenScreen", &DebugTool::OnBtnGreenScreen)
      .Method("OnBtnHand", &DebugTool::OnBtnHand)
      .Method("OnCameraSettingsBtn", &DebugTool::OnCameraSettingsBtn)
      .Method("OnSelect", &DebugTool::OnSelect)
      .Method("OnDeselect", &DebugTool::OnDeselect)
      .Method("ChangeCameraPos", &DebugTool::ChangeCameraPos)
      .Method("ChangeCameraPosWithSlider", &DebugTool::ChangeCameraPosWithSlider)
      .Method("ChangeCameraRotation", &DebugTool::ChangeCameraRotation)
      .Method("ChangeCameraRotationWithSlider", &DebugTool::ChangeCameraRotationWithSlider);
}
