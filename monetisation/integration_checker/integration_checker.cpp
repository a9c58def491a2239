/*
 * Drives a tester panel that reports the state of the service SDK. A startup step of order 10
 * creates the checker in tester builds, a gesture component polls the touches each frame and
 * toggles the panel, and opening the panel clones a set of lines filled from the live SDK objects
 * and the settings. Closing gives the clones back, so the next opening reads the values again. The
 * reflection blocks at the end register the components and their fields under fixed names.
 */
#include "monetisation/integration_checker/integration_checker.h"

#include "monetisation/integration_checker/panel_lines.h"
#include "monetisation/service_sdk/analytics/apps_flyer_manager.h"
#include "monetisation/service_sdk/analytics/game_analytics_manager.h"
#include "monetisation/service_sdk/analytics/internal_analytics_manager.h"
#include "monetisation/service_sdk/configuration/game_infos.h"
#include "monetisation/service_sdk/services/attribution_client.h"
#include "monetisation/service_sdk/services/social_network_client.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/startup.h"
#include "platform/input/input.h"
#include "platform/reflection/type_registry.h"

namespace VantoraTools::OrlumManager {

namespace IntegrationCheckers {

// Counts characters by skipping UTF-8 continuation bytes, whose top two bits are 10. For example
// "é" is the bytes C3 A9: C3 & C0 is C0 and adds a star, A9 & C0 is 80 and adds none, so the
// result is "*". An empty secret gives an empty mask, which lets a tester tell a missing key from
// a configured one.
std::string Masked(const std::string& secret) {
  std::string mask;
  for (unsigned char c : secret)
    if ((c & 0xC0) != 0x80) mask += '*';  // not a continuation byte: a new character
  return mask;
}

void Panel::SetActive(bool _value) {
  // Without this check a second open in a row would add another full set of lines below the first.
  if (_value == isActivated) return;
  isActivated = _value;
  if (_value) {
    gameObject().SetActive(true);
    BuildLines();
  } else {
    gameObject().SetActive(false);
    // Title clones are listed in the original that made them, so the original is needed to return
    // them. Info clones sit in one list for the run, so that call needs no object.
    if (Title* title = defaultTitle.get()) title->UncloneAll();
    Info::UncloneAll();
  }
}

// The order of the calls below is the order on the panel, because each new line is moved behind
// its siblings. If an original is missing, only its kind of line is left out.
void Panel::BuildLines() {
  using Vantora::Internal::VantoraInternal;
  Title* title = defaultTitle.get();
  Info* info = defaultInfo.get();
  auto addTitle = [title](const char* text) {
    if (title) title->AddTitle(text);
  };
  auto addInfo = [info](const char* label, const std::string& value) {
    if (info) info->AddInfo(label, value);
  };
  auto yesNo = [](bool yes) { return std::string(yes ? "Yes" : "No"); };

  const Vantora::Internal::Configuration::GameInfos* settings =
      VantoraInternal::ConfigurationObject();
  // Used when the settings are missing, so the key lines below read a default configuration
  // instead of going through a null pointer. It is declared before the reference that may bind to
  // it and so outlives it.
  const Vantora::Internal::Configuration::GameConfiguration none;
  const auto& config = settings ? settings->GetConfigurationForCurrentPlatform() : none;
  const auto& social = VantoraInternal::SocialNetwork();
  auto& analytics = VantoraInternal::Analytics();
  auto* attribution = analytics.appsFlyerManager();

  addTitle("ORLUM");
  addInfo("Studio Name", settings ? settings->StudioName : "");
  addInfo("Game Name", settings ? settings->GameName : "");
  addInfo("State",
          settings ? Vantora::Internal::Configuration::GameStateName(settings->GameState) : "");
  addTitle("FACEBOOK");
  addInfo("Initialized", yesNo(social.IsInitialized()));
  // The list may hold several IDs and only the first is shown; calling front() on an empty list
  // would be undefined behaviour.
  addInfo("App ID", social.AppIds().empty() ? "" : social.AppIds().front());
  addTitle("GAME ANALYTICS");
  addInfo("Initialized", yesNo(analytics.gameAnalyticsManager().IsInitialized()));
  addInfo("Game Key", config.GameAnalyticsGameKey);
  addInfo("Secret Key", Masked(config.GameAnalyticsSecretKey));
  addTitle("APP FLYER");
  // The attribution manager may be null, which counts as "No". Otherwise the answer comes from the
  // client not being stopped, not from an initialised flag as in the sections above.
  addInfo("Initialized", yesNo(attribution && !attribution->client().IsStopped()));
  addInfo("App Key", Masked(config.AppsflyerApiKey));
  addInfo("App ID", config.AppsFlyerAppid);
}

}  // namespace IntegrationCheckers

// Each step passes null on to the next, so the one check on the component covers a template that
// fails to load, a copy that fails and a copy without the component.
IntegrationChecker* IntegrationChecker::Create() {
  auto* original = platform::Resources::Load<platform::Template>(kTemplate);
  platform::SceneObject* copy = original ? platform::Instantiate(*original) : nullptr;
  IntegrationChecker* checker = copy ? copy->GetComponent<IntegrationChecker>() : nullptr;
  if (!checker) {
    // Only the case of a copy without the component leaves an object behind; it is destroyed so
    // that it does not stay in the scene.
    if (copy) platform::engine().Destroy(copy);
    platform::Log::Error(std::string("[IntegrationChecker] The template \"") + kTemplate +
                         "\" holds no IntegrationChecker; the checker is not available");
    return nullptr;
  }
  platform::engine().DontDestroyOnLoad(copy);
  return checker;
}

void IntegrationCheckerGesture::Update() {
  platform::Engine& engine = platform::engine();
  // The size is read again on each frame, so the corner follows a resized or rotated screen.
  const float width = static_cast<float>(engine.screen().width);
  const float height = static_cast<float>(engine.screen().height);
  for (const platform::Touch& touch : engine.input().touches()) {
    // Accepting only the frame in which the third tap begins makes one gesture toggle once; a
    // finger held down does not toggle the panel again.
    if (touch.phase != platform::TouchPhase::Began || touch.tapCount != 3) continue;
    // With kCorner 0.15 on a 1000 by 2000 screen, a touch counts from x = 850 and y = 1700. Large
    // y is the top of the screen here.
    if (touch.position.x < width * (1 - kCorner) || touch.position.y < height * (1 - kCorner))
      continue;
    // The checker is looked up on this component's own object, so both must sit on the same one.
    // Without a checker or a panel the gesture does nothing.
    auto* checker = GetComponent<IntegrationChecker>();
    if (auto* panel = checker ? checker->checkerPanel.get() : nullptr)
      panel->SetActive(!panel->IsActivated());
  }
}

namespace {
// A tester build gets the checker, after the SDK is set up (order 0).
[[maybe_unused]] const bool g_registered =
    platform::RegisterStartupStep({"IntegrationChecker", 10, [](platform::Engine& engine) {
                                     // The tester flag is read when the step runs, not when it is
                                     // registered during static initialisation.
                                     if (engine.config().tester) IntegrationChecker::Create();
                                   }});
}  // namespace

}  // namespace VantoraTools::OrlumManager

using VantoraTools::OrlumManager::IntegrationChecker;
using VantoraTools::OrlumManager::IntegrationCheckerGesture;
using VantoraTools::OrlumManager::IntegrationCheckers::Panel;

THRONG_REFLECT(Panel, "VantoraTools.OrlumManager.IntegrationCheckers.Panel", platform::Behaviour) {
  // isActivated is state of the running panel, not authored data, and is therefore registered as
  // not serialised.
  type.Field("defaultTitle", &Panel::defaultTitle)
      .Field("defaultInfo", &Panel::defaultInfo)
      .Field("isActivated", &Panel::isActivated)
      .NotSerialised();
  type.Method("Close", &Panel::Close);
}
THRONG_REFLECT(IntegrationChecker, "VantoraTools.OrlumManager.IntegrationChecker",
               platform::Behaviour) {
  type.Field("checkerPanel", &IntegrationChecker::checkerPanel);
}
THRONG_REFLECT(IntegrationCheckerGesture, "VantoraTools.OrlumManager.IntegrationCheckerGesture",
               platform::Behaviour) {}
