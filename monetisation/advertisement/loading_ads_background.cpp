/*
 * Shows and hides the object it sits on and holds at most one abandon action, which is replaced by
 * a later Activate, dropped by Deactivate or run once by ButtonClose.
 */
#include "monetisation/advertisement/loading_ads_background.h"

#include <utility>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

namespace VantoraTools::OrlumManager::Advertisements {

void LoadingAdsBackground::Activate(std::function<void()> _callback) {
  gameObject().SetActive(true);
  callback = std::move(_callback);
}

void LoadingAdsBackground::Deactivate() {
  gameObject().SetActive(false);
  callback = nullptr;
}

void LoadingAdsBackground::ButtonClose() {
  // Dropped before it runs, so that a second press in the same frame finds nothing to run.
  std::function<void()> held = std::move(callback);
  // A moved-from std::function is left in an unspecified state, so this assignment is what
  // guarantees that the member tests empty.
  callback = nullptr;
  if (held) held();
  Deactivate();
}

}  // namespace VantoraTools::OrlumManager::Advertisements

THRONG_REFLECT(VantoraTools::OrlumManager::Advertisements::LoadingAdsBackground,
               "VantoraTools.OrlumManager.Advertisements.LoadingAdsBackground",
               platform::Behaviour) {
  using VantoraTools::OrlumManager::Advertisements::LoadingAdsBackground;
  type.Method("Deactivate", &LoadingAdsBackground::Deactivate);
  type.Method("ButtonClose", &LoadingAdsBackground::ButtonClose);
}
