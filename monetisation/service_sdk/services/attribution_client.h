// The attribution service's client, here a local one: its start and every event appended to
// appsflyer.jsonl in the data folder.
//
//   {"kind":"start","devKeyConfigured":true,"time":"..."}
//   {"kind":"event","name":"af_app_session","values":{"af_session":""},"time":"..."}
//
// Stopped until started. The attribution component (AppsFlyerManager) owns its client.
#pragma once

#include <map>
#include <string>

#include "monetisation/service_sdk/services/service_event_file.h"

namespace Vantora::Internal::Services {

class AttributionClient {
 public:
  static constexpr const char* kFileName = "appsflyer.jsonl";

  AttributionClient();

  // Configures the client with the developer key (used, never written) and an application id
  // (empty: none), then StartSDK begins tracking.
  void InitSDK(const std::string& devKey, const std::string& appId);
  void StartSDK();
  // True until StartSDK.
  bool IsStopped() const { return stopped_; }

  // An in-app event with its parameters (texts by name).
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

 private:
  ServiceEventFile file_;
  std::string devKey_;
  std::string appId_;
  bool stopped_ = true;
};

}  // namespace Vantora::Internal::Services
