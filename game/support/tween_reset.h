// Ending the tweens that run on one target: what members, blocks and the camera do when they are
// destroyed or reset, so that no shrink, shake or move is left half-way.
#pragma once

#include "platform/tween/tween.h"

// If tweens run on `pType`, completes them first when `pComplete` (their end values are set and
// their completion steps run), then kills them. Nothing happens when none run.
void ResetTween(platform::TweenKey pType, bool pComplete = true);
