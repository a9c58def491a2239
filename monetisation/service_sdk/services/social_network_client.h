// The social-network service's client, here a local one: it initialises from the application id
// configured for the current platform (FacebookAppId of the SDK settings) and appends its
// activations to facebook.jsonl in the data folder.
//
//   {"kind":"activateApp","time":"..."}
//
// Without a configured application id it cannot initialise (as the service's own client refuses
// to). VantoraInternal owns the one client of an engine run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "monetisation/service_sdk/services/service_event_file.h"

namespace Vantora::Internal::Services {

class SocialNetworkClient {
 public:
  static constexpr const char* kFileName = "facebook.jsonl";

  // `appIds` as configured for the build (empty ones are left out).
  explicit SocialNetworkClient(std::vector<std::string> appIds);

  bool IsInitialized() const { return initialized_; }
  // Initialises (when an application id is configured), then calls `onInitComplete` if given.
  void Init(std::function<void()> onInitComplete = {});
  // Reports that the app was opened; only once initialised.
  void ActivateApp();
  // The configured application ids, first the one in use.
  const std::vector<std::string>& AppIds() const { return appIds_; }

 private:
  ServiceEventFile file_;
  std::vector<std::string> appIds_;
  bool initialized_ = false;
};

}  // namespace Vantora::Internal::Services
