// VantoraSDK: the service SDK's component on its persistent object "VantoraSDK". When it is
// created it adds, in this order, the cross-promotion manager, the advert front and the analytics
// front to its object, publishes them, and starts the advert front and then the SDK's analytics
// (the install and launch reports). The accessors read null before it exists and after it is gone.
#pragma once

#include "platform/scene/component.h"

namespace Vantora::OrlumSDK {

namespace Advertisement {
class AdvertisementManager;
}
namespace Analytics {
class AnalyticsManager;
}
namespace CrossPromo {
class CrossPromoManager;
}

class VantoraSDK : public platform::Behaviour {
 public:
  static VantoraSDK* Instance();
  static Advertisement::AdvertisementManager* Advertisement();
  static Analytics::AnalyticsManager* Analytics();
  static CrossPromo::CrossPromoManager* CrossPromo();

  // The advert front's Initialize, then the analytics front's.
  void Initialize();

 protected:
  void Awake() override;
};

// The SDK's start-up, run before the first scene by the engine's start-up steps (and callable by
// tests): unless an object named MainObjectName exists, it makes three objects that survive scene
// loads, in this order: "Appsflyer" (the attribution client), "VantoraSDK" (VantoraSDK) and
// "GameAnalytics" (the analytics service's client).
class SDKSetup {
 public:
  static constexpr const char* MainObjectName = "VantoraSDK";
  static void SetupSDK();
};

}  // namespace Vantora::OrlumSDK
