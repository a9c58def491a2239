// Cross-promotion: this build carries no cross-promotion service. The public manager (a component
// on the SDK's object) forwards to VantoraInternal::CrossPromo(), which nothing sets, so showing,
// requesting, hiding and initialising do nothing and call no callback, and the two questions
// answer true. The internal manager answers the same way by itself.
#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace Vantora::Internal::CrossPromo {

class CrossPromoManager {
 public:
  static constexpr const char* kNotImported =
      "Cross Promo sdk is not imported, will return default value: true";

  void Initialize(std::function<void()>) {}
  void ShowInterstitial(std::function<void()>) {}
  void ShowGdpr(std::function<void()>) {}
  void RequestSquare() {}
  void ShowSquare(glm::vec2, glm::vec2, float) {}
  void HideSquare() {}
  bool GetGdprValue() const { return true; }
  // Logs that there is no service and answers true.
  bool CheckGdprCountry() const;
};

}  // namespace Vantora::Internal::CrossPromo

namespace Vantora::OrlumSDK::CrossPromo {

class CrossPromoManager : public platform::Behaviour {
 public:
  static constexpr glm::vec2 DefaultSquarePosition{400, 600};

  void Initialize(std::function<void()> onDone = {});
  void ShowInterstitial(std::function<void()> onInterstitialClosed = {});
  void ShowGdpr(std::function<void()> onGdprClosed = {});
  void RequestSquare();
  void ShowSquare(glm::vec2 position = DefaultSquarePosition);
  void ShowSquare(glm::vec2 position, glm::vec2 scale);
  void ShowSquare(glm::vec2 position, glm::vec2 scale, float rotation);
  void HideSquare();
  bool GetGdprValue() const;
  bool CheckGdprCountry() const;
};

}  // namespace Vantora::OrlumSDK::CrossPromo
