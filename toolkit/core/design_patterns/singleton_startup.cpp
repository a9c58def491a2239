// The singleton framework's start-up: settings assets are loaded first, so that the managers
// created next can read them in their creation step.
#include "platform/engine/startup.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"
#include "toolkit/core/design_patterns/singleton_settings_asset.h"

namespace VantoraTools::Core::DesignPatterns {

namespace {
[[maybe_unused]] const bool g_registered =
    platform::RegisterStartupStep(
        {"SingletonSettingsAsset", -200,
         [](platform::Engine& e) { SingletonSettingsAsset<>::InitializeAll(e); }}) &&
    platform::RegisterStartupStep({"SingletonAutoInitialize", -100, [](platform::Engine& e) {
                                     SingletonAutoInitialize<>::InitializeAll(e);
                                   }});
}  // namespace

}  // namespace VantoraTools::Core::DesignPatterns
