/*
 * Records the attribution service's start and its events as JSON lines. InitSDK only stores the
 * two texts and StartSDK writes whether each is set, so InitSDK has to come first for the start
 * line to show them.
 */
#include "monetisation/service_sdk/services/attribution_client.h"

namespace Vantora::Internal::Services {

AttributionClient::AttributionClient() : file_(kFileName) {}

void AttributionClient::InitSDK(const std::string& devKey, const std::string& appId) {
  devKey_ = devKey;
  appId_ = appId;
}

void AttributionClient::StartSDK() {
  stopped_ = false;
  file_.Write({{"kind", "start"},
               {"devKeyConfigured", !devKey_.empty()},
               {"appIdConfigured", !appId_.empty()}});
}

void AttributionClient::SendEvent(const std::string& eventName,
                                  const std::map<std::string, std::string>& values) {
  // Made as an object from the outset, so an event without parameters is written with {} and not
  // null.
  platform::Json parameters = platform::Json::object();
  for (const auto& [name, value] : values) parameters[name] = value;
  file_.Write({{"kind", "event"}, {"name", eventName}, {"values", parameters}});
}

}  // namespace Vantora::Internal::Services
