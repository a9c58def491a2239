// GameInfos: the service SDK's settings asset "VantoraSettings" (assets/resources/
// VantoraSettings.json): who makes the game, its publishing state, and per platform the outside
// services' identifiers. VantoraInternal owns the one copy read at start-up; it is read-only.
//
// The identifiers are authored content and secret enough that nothing writes them anywhere: no
// log line, event file or stored setting holds them; only the integration checker shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/asset.h"

namespace Vantora::Internal::Configuration {

// One platform's identifiers of the outside services.
struct GameConfiguration {
  std::string FacebookAppId;
  std::string GameAnalyticsSecretKey;
  std::string GameAnalyticsGameKey;
  std::string MediationAppId;
  std::string MediationName;
  std::string AdMobAppId;
  std::string AdjustToken;
  std::string RewardedVideoId;
  std::string InterstitialId;
  std::string BannerId;
  std::string AppsflyerApiKey;
  std::string AppsFlyerAppid;
  std::string CrossPromotionBundle;
};

// The title's publishing state, as GameInfos::GameState holds it.
enum class GameStateDto : int32_t { SL = 1, Live = 2, Killed = 3 };

class GameInfos : public platform::Asset {
 public:
  std::string StudioName;
  std::string GameName;
  int32_t GameId = 0;
  GameConfiguration IosConfiguration;
  GameConfiguration AndroidConfiguration;
  std::vector<std::string> SKAdNetworksId;
  // Engine versions the SDK is not recommended with; for the authoring tools only.
  std::vector<std::string> NotRecommendedEngineVersions;
  float BannerHeight = 180.0f;
  int32_t GameState = 0;  // a GameStateDto value

  // The configuration of the platform the game runs on: Android's on Android, iOS's otherwise.
  const GameConfiguration& GetConfigurationForCurrentPlatform() const;
  // Whether the game runs on Android: the build settings' platform (Android when they are missing).
  static bool RunningOnAndroid();
};

// "SL", "Live", "Killed", or the number itself for a value without a name.
std::string GameStateName(int32_t state);

}  // namespace Vantora::Internal::Configuration
