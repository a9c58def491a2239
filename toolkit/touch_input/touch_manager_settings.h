// TouchManagerSettings: the authored tuning of the touch manager (touch zone, number of fingers,
// interaction modes, drag, tap and swipe thresholds). A shared data asset, read-only at run time;
// the touch manager keeps a copy of its own. The authoring tool offers it under
// "InputManager/TouchManagerSettings" with the file name "touchManagerSettings"; headings, tooltips
// and slider ranges are annotations in the reflection registry.
//
// Loading refuses, naming the file and field: MaxSimultaneousTouch outside 1 ... kMaxTouchSlots,
// moveTypeSensitivity or dragTreshold outside [0, 1].
#pragma once

#include <cstdint>

#include "platform/scene/asset.h"
#include "platform/base/rect.h"

namespace VantoraTools::TouchInput {

class TouchManagerSettings : public platform::Asset {
 public:
  // The most finger slots a manager allocates; a larger MaxSimultaneousTouch is refused at load.
  static constexpr int32_t kMaxTouchSlots = 32;

  // --- Touch screen area ---
  bool useRectZone = true;                   // only accept touches inside touchRectArea
  bool touchZoneInverse = false;             // accept only the touches outside the zone
  platform::Rect touchRectArea{0, 0, 1, 1};  // fractions of the screen, origin lower-left

  // --- Multiple touch ---
  int32_t MaxSimultaneousTouch = 1;     // finger slots, and most touches handled per frame
  bool overrideDoubleTouchMode = true;  // every touch through the per-finger path

  // --- Interaction mode options ---
  bool useTwoFingerTouch = false;    // pinch and turn in two-finger mode
  bool useMoveType = false;          // raise move-type events
  float moveTypeSensitivity = 0.5f;  // 0 ... 1
  bool useDragRestriction = false;   // split releases into after-drag and no-drag
  float dragTreshold = 0.1f;         // fraction of the screen, 0 ... 1
  float TapTreshold = 0.1f;          // seconds: the longest hold that is still a tap

  // --- Swipe Options ---
  float swipeMaxDuration = 1;  // seconds: the longest press that can still be a swipe
  float swipeMinLength = 500;  // pixels: the shortest swipe
};

}  // namespace VantoraTools::TouchInput
