/*
 * Chooses between the iOS and Android settings, names publishing states, and registers the
 * settings types for reflection. The analytics clients reach their keys through
 * GetConfigurationForCurrentPlatform, which asks RunningOnAndroid on each call and keeps no
 * result. The registrations tie each text name to a member, with GameConfiguration registered
 * apart because GameInfos holds two of them.
 */
#include "monetisation/service_sdk/configuration/game_infos.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/core/build_settings/build_setting.h"

namespace Vantora::Internal::Configuration {

bool GameInfos::RunningOnAndroid() {
  using VantoraTools::Core::BuildHelpers::BuildSetting;
  using VantoraTools::Core::BuildHelpers::Platforms;
  const BuildSetting* build = BuildSetting::Instance();
  // The null test comes first, so missing build settings mean Android and are never dereferenced.
  // Any platform other than Android gives false and so selects the iOS configuration.
  return !build || build->Platform() == Platforms::Android;
}

const GameConfiguration& GameInfos::GetConfigurationForCurrentPlatform() const {
  // Returns a reference into this asset, not a copy, so it must not be kept longer than the asset.
  return RunningOnAndroid() ? AndroidConfiguration : IosConfiguration;
}

std::string GameStateName(int32_t state) {
  // The enum has a fixed int32_t base, so casting any stored number is well defined. A 2 gives
  // "Live"; the default 0 matches no case and falls through to "0".
  switch (static_cast<GameStateDto>(state)) {
    case GameStateDto::SL:
      return "SL";
    case GameStateDto::Live:
      return "Live";
    case GameStateDto::Killed:
      return "Killed";
  }
  return std::to_string(state);
}

}  // namespace Vantora::Internal::Configuration

using Vantora::Internal::Configuration::GameConfiguration;
using Vantora::Internal::Configuration::GameInfos;

THRONG_REFLECT(GameConfiguration, "Vantora.Internal.Configuration.GameConfiguration") {
  // The texts are separate from the C++ names: renaming a member does not change its registered
  // name, and a new member is not registered until it is added to this chain.
  type.Field("FacebookAppId", &GameConfiguration::FacebookAppId)
      .Field("GameAnalyticsSecretKey", &GameConfiguration::GameAnalyticsSecretKey)
      .Field("GameAnalyticsGameKey", &GameConfiguration::GameAnalyticsGameKey)
      .Field("MediationAppId", &GameConfiguration::MediationAppId)
      .Field("MediationName", &GameConfiguration::MediationName)
      .Field("AdMobAppId", &GameConfiguration::AdMobAppId)
      .Field("AdjustToken", &GameConfiguration::AdjustToken)
      .Field("RewardedVideoId", &GameConfiguration::RewardedVideoId)
      .Field("InterstitialId", &GameConfiguration::InterstitialId)
      .Field("BannerId", &GameConfiguration::BannerId)
      .Field("AppsflyerApiKey", &GameConfiguration::AppsflyerApiKey)
      .Field("AppsFlyerAppid", &GameConfiguration::AppsFlyerAppid)
      .Field("CrossPromotionBundle", &GameConfiguration::CrossPromotionBundle);
}

THRONG_REFLECT(GameInfos, "Vantora.Internal.Configuration.GameInfos", platform::Asset) {
  // GameState is registered as a plain number, so it can hold values outside GameStateDto;
  // GameStateName copes with those.
  type.Field("StudioName", &GameInfos::StudioName)
      .Field("GameName", &GameInfos::GameName)
      .Field("GameId", &GameInfos::GameId)
      .Field("IosConfiguration", &GameInfos::IosConfiguration)
      .Field("AndroidConfiguration", &GameInfos::AndroidConfiguration)
      .Field("SKAdNetworksId", &GameInfos::SKAdNetworksId)
      .Field("NotRecommendedEngineVersions", &GameInfos::NotRecommendedEngineVersions)
      .Field("BannerHeight", &GameInfos::BannerHeight)
      .Field("GameState", &GameInfos::GameState);
}
