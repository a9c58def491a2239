/*
 * Reads the settings pointer once, at construction; a settings object put in place later does not
 * reach it.
 */
#include "monetisation/service_sdk/advertisement/advertisement_base.h"

#include "monetisation/service_sdk/vantora_internal.h"

namespace Vantora::Internal::Advertisement {

AdvertisementBase::AdvertisementBase() : configuration_(VantoraInternal::ConfigurationObject()) {}

}  // namespace Vantora::Internal::Advertisement
