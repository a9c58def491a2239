/*
 * Passes calls on the public manager to the internal service, if there is one. The service is
 * looked up anew at each call and not kept, so no order of calls is needed here. A null service
 * means an action does nothing and a question answers true.
 */
#include "monetisation/service_sdk/cross_promo/cross_promo_manager.h"

#include <utility>

#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"

namespace Vantora::Internal::CrossPromo {

bool CrossPromoManager::CheckGdprCountry() const {
  platform::Log::Message(kNotImported);
  return true;
}

}  // namespace Vantora::Internal::CrossPromo

namespace Vantora::OrlumSDK::CrossPromo {

using Internal::VantoraInternal;

void CrossPromoManager::Initialize(std::function<void()> onDone) {
  // Without a service the callback is dropped uncalled, so a caller must not wait for it in order
  // to go on. The same holds for the two calls below that take one.
  if (auto* service = VantoraInternal::CrossPromo()) service->Initialize(std::move(onDone));
}
void CrossPromoManager::ShowInterstitial(std::function<void()> onInterstitialClosed) {
  if (auto* service = VantoraInternal::CrossPromo())
    service->ShowInterstitial(std::move(onInterstitialClosed));
}
void CrossPromoManager::ShowGdpr(std::function<void()> onGdprClosed) {
  if (auto* service = VantoraInternal::CrossPromo()) service->ShowGdpr(std::move(onGdprClosed));
}
void CrossPromoManager::RequestSquare() {
  if (auto* service = VantoraInternal::CrossPromo()) service->RequestSquare();
}
void CrossPromoManager::ShowSquare(glm::vec2 position) {
  // The shorter forms fill in scale 1 and rotation 0 and end in the three-argument form, the only
  // one that reaches the service.
  ShowSquare(position, glm::vec2(1), 0);
}
void CrossPromoManager::ShowSquare(glm::vec2 position, glm::vec2 scale) {
  ShowSquare(position, scale, 0);
}
void CrossPromoManager::ShowSquare(glm::vec2 position, glm::vec2 scale, float rotation) {
  if (auto* service = VantoraInternal::CrossPromo()) service->ShowSquare(position, scale, rotation);
}
void CrossPromoManager::HideSquare() {
  if (auto* service = VantoraInternal::CrossPromo()) service->HideSquare();
}
bool CrossPromoManager::GetGdprValue() const {
  auto* service = VantoraInternal::CrossPromo();
  // The fallback equals the internal manager's own answer, so callers see the same result either
  // way.
  return service ? service->GetGdprValue() : true;
}
bool CrossPromoManager::CheckGdprCountry() const {
  auto* service = VantoraInternal::CrossPromo();
  return service ? service->CheckGdprCountry() : true;
}

}  // namespace Vantora::OrlumSDK::CrossPromo

THRONG_REFLECT(Vantora::OrlumSDK::CrossPromo::CrossPromoManager,
               "Vantora.OrlumSDK.CrossPromo.CrossPromoManager", platform::Behaviour) {}
