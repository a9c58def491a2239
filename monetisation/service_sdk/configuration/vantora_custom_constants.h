// VantoraCustomConstants: the service SDK's constants asset "VantoraConstants"
// (assets/resources/VantoraConstants.json). When it is missing, a new one with the defaults below
// stands in. VantoraInternal owns the copy in use; it is read-only.
#pragma once

#include <cstdint>

#include "platform/scene/asset.h"

namespace Vantora::Internal::Configuration {

class VantoraCustomConstants : public platform::Asset {
 public:
  // The advert service's shortest time between two full-screen adverts, in seconds.
  int32_t InterstitialDelay = 30;
  // The height kept for the banner, in canvas pixels.
  int32_t BannerHeight = 168;
};

}  // namespace Vantora::Internal::Configuration
