// LoadingAdsBackground: the full-screen overlay shown while an advert runs. The advert pacing
// (Advertisement) activates it when an interstitial or rewarded video starts, with the action that
// abandons the wait, and deactivates it when the advert completes; its close button lets the
// player abandon the wait (ButtonClose), which runs the held action once.
//
// It sits on the overlay's own object, normally a descendant of the Advertisement's object, and
// starts inactive. Main thread only.
#pragma once

#include <functional>

#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"

namespace VantoraTools::OrlumManager::Advertisements {

class LoadingAdsBackground : public platform::Behaviour {
 public:
  // Shows the overlay's object and holds `_callback` (replacing one held before).
  void Activate(std::function<void()> _callback);
  // Hides the object and drops the held callback.
  void Deactivate();
  // Bound to the close button: the held callback (if any) runs once, then Deactivate().
  void ButtonClose();

  std::function<void()> callback;
};

}  // namespace VantoraTools::OrlumManager::Advertisements
