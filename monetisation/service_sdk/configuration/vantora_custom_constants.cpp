/*
 * Registers the two constants with reflection under the names a constants file uses as keys, so
 * that ReadSettingsFields can find and fill them.
 */
#include "monetisation/service_sdk/configuration/vantora_custom_constants.h"

#include "platform/reflection/type_registry.h"

using Vantora::Internal::Configuration::VantoraCustomConstants;

THRONG_REFLECT(VantoraCustomConstants, "Vantora.Internal.Configuration.VantoraCustomConstants",
               platform::Asset) {
  type.Field("InterstitialDelay", &VantoraCustomConstants::InterstitialDelay)
      .Field("BannerHeight", &VantoraCustomConstants::BannerHeight);
}
