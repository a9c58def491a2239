// Where the event system's pointers come from each frame: an input (the engine's). Kept apart so
// that the event system does not depend on how input is read.
#pragma once

#include <vector>

#include "platform/ui/event_system.h"

namespace platform {

class Input;

// Appends this frame's pointers: every touch under its finger id (with its press and release),
// then the default pointer (-1) at the primary pointer's position, for hover only.
void GatherPointerInput(const Input& input, std::vector<EventSystem::PointerInput>& out);

}  // namespace platform
