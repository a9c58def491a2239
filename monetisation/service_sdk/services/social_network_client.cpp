/*
 * Keeps the non-empty application ids and records activations once Init has found at least one.
 */
#include "monetisation/service_sdk/services/social_network_client.h"

#include <algorithm>

namespace Vantora::Internal::Services {

SocialNetworkClient::SocialNetworkClient(std::vector<std::string> appIds)
    : file_(kFileName), appIds_(std::move(appIds)) {
  appIds_.erase(std::remove(appIds_.begin(), appIds_.end(), std::string()), appIds_.end());
}

void SocialNetworkClient::Init(std::function<void()> onInitComplete) {
  initialized_ = !appIds_.empty();
  // Called even when no id was found, so the callback should ask IsInitialized and not assume
  // success.
  if (onInitComplete) onInitComplete();
}

void SocialNetworkClient::ActivateApp() {
  if (initialized_) file_.Write({{"kind", "activateApp"}});
}

}  // namespace Vantora::Internal::Services
